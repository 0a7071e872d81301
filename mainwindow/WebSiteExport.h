// WebSiteExport.h: the document as a small web site, its pages drawn by a
// picture writer the caller chooses (the score window's, or the window-less
// one of batch runs).
#pragma once

#include "interchange/export/HtmlSite.h"

#include <functional>
#include <string>
#include <vector>

class Doc;
class ProcessWinController;

// Draws the pages of the settings into files; false when any failed. The
// progress window, when there is one, shows the page and the file.
using WebSitePictureWriter = std::function<bool(const GraphicExportSettings& settings, ProcessWinController* progress)>;

// Writes the site of the document's HTML settings and chosen pages (every
// page when none is chosen). A page or style sheet that cannot be written
// throws std::runtime_error; other failures are in the result's problems.
HtmlSiteResult WriteDocumentWebSite(Doc& doc, const WebSitePictureWriter& pictures, ProcessWinController* progress);

// True when the picture writer's results name files and none failed.
bool WebSitePicturesAllWritten(const std::vector<std::string>& results);
// The window-less picture writer: pages drawn at the settings' resolution.
bool WriteWebSitePicturesWithoutWindow(Doc& doc, const GraphicExportSettings& settings);
