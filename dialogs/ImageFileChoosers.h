// ImageFileChoosers.h: choosing a picture file, for a picture shape or for
// a command that takes one.
#pragma once

#include "Lib/ovWindow.h"

#include <memory>
#include <string>

class ShapeBase;
class FileDialog;

// The chooser's filters: every picture kind, then each one, then all files.
// `forShape` gives the order of the picture-shape chooser (JPEG before PNG).
void AddImageFileFilters(FileDialog& chooser, bool forShape);

// The filters of the picture dialog's "...": for a pixel picture every kind it
// reads, then each; for a metafile picture the metafiles, then every kind; then
// all files.
void AddPictureShapeFilters(FileDialog& chooser, bool metafile);

// An open-file chooser for a picture: true with the chosen path; on cancel
// the path is emptied and false returned.
bool SelectImageFile(ovWindow owner, std::string& path);

// The same chooser; the chosen file becomes a picture shape at (x, y): a
// metafile shape for ".EMF" and ".WMF" (shown as a marked placeholder, as
// metafiles cannot be read here), a bitmap shape for any other file. False
// on cancel, and `shape` is left alone.
bool InsertImageShape(ovWindow owner, std::unique_ptr<ShapeBase>& shape, int x, int y);
// What InsertImageShape makes of a chosen path (without the chooser).
std::unique_ptr<ShapeBase> MakeImageShape(const std::string& path, int x, int y);
