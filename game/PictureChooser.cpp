// Work in progress: bodies to come.
#include "game/PictureChooser.h"

namespace morcel {

std::string PictureChooser::FileName() const { return {}; }
void PictureChooser::FormCreate() {}
void PictureChooser::FormActivate() {}
void PictureChooser::FileListBox1Click() {}
void PictureChooser::DirectoryListBox1Change() {}
void PictureChooser::DriveComboBox1Click() {}
bool PictureChooser::ChangeDirectory(const std::string&) { return false; }
void PictureChooser::ChangeDrive(const std::string&) {}
bool PictureChooser::SelectFile(const std::string&) { return false; }
void PictureChooser::ThumbnailSize(int, int, int&, int&) {}

}  // namespace morcel
