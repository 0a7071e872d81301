// PageImages.h: the settings of page pictures and the names and arguments
// the page pictures and the screen recording are made with.
#pragma once

#include "interchange/export/GraphicExportSettings.h"

#include <string>
#include <vector>

class Doc;
class ProcessWinController;
struct BatchSnapshotSettings;

// Each page of the settings' page list (or its one page) drawn at `zoom` into
// a bitmap of the page's size times `scale`, and written in the settings'
// format; `results` gets each path, or "ERROR: " and the path.
void WritePageImages(Doc& doc, float zoom, double scale, const GraphicExportSettings& settings,
                     ProcessWinController* progress, std::vector<std::string>* results);
// The same without a score window (batch runs): the pages drawn at the
// settings' resolution.
void WritePageImagesWithoutWindow(Doc& doc, const GraphicExportSettings& settings, std::vector<std::string>* results);

// The picture settings of a batch run for the document: the command line's
// format, resolution, colour and page; without a file name the document's
// name (with the page marker when it has several pages); the folder beside
// the document; the extension the format's name.
GraphicExportSettings BatchPageImageSettings(const Doc& doc, const BatchSnapshotSettings& batch);

// The frame delay of an animated picture in hundredths of a second.
int GifDelayFor(int intervalMs);
// The arguments that join the recorded frames into one looping animation.
std::vector<std::string> GifJoinArguments(int delay, const std::string& output, const std::vector<std::string>& frames);
