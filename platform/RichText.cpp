// Work in progress: bodies to come.
#include "platform/RichText.h"

namespace morcel {

RichDocument ParseRtf(std::string_view) { return {}; }

}  // namespace morcel
