// Work in progress: bodies to come.
#include "platform/Files.h"

namespace morcel {

bool FileExists(const std::string&) { return false; }
bool DirectoryExists(const std::string&) { return false; }
std::string CurrentDirectory() { return "/"; }
void SetCurrentDirectory(const std::string&) {}
std::string ExtractFilePath(const std::string&) { return {}; }
std::string ExtractFileName(const std::string& p) { return p; }
std::string JoinPath(const std::string& a, const std::string& b) { return a + "/" + b; }
std::vector<std::string> ListDirectories(const std::string&) { return {}; }
std::vector<std::string> ListFiles(const std::string&, const std::vector<std::string>&) { return {}; }
std::vector<std::uint8_t> ReadWholeFile(const std::string&, std::size_t) { return {}; }
void WriteFileAtomically(const std::string&, const std::string&) {}

}  // namespace morcel
