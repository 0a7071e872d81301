// PageImages.h: the settings of page pictures and the names and arguments
// the page pictures and the screen recording are made with.
#pragma once

#include "interchange/export/GraphicExportSettings.h"

#include <string>
#include <vector>

// The template with every "#" replaced by the page number as "%03d".
std::string PageImageName(const std::string& nameTemplate, int pageNumber);
// The frame delay of an animated picture in hundredths of a second.
int GifDelayFor(int intervalMs);
// The arguments that join the recorded frames into one looping animation.
std::vector<std::string> GifJoinArguments(int delay, const std::string& output, const std::vector<std::string>& frames);
