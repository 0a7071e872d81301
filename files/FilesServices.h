// FilesServices.h: what the files library does for the model: the native file, Oxel text and undo snapshots.
#pragma once

// Installs the native storage, the Oxel reader and writer and the native undo
// snapshots into the document's hooks (program start, through InstallModelServices).
void InstallFilesServices();
