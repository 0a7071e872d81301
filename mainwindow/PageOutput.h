// PageOutput.h: the document's pages written as one PDF file and one PNG
// picture per page, for a look at a score where no window can show it.
#pragma once

#include <string>
#include <vector>

class Doc;

struct PageOutputResult
{
    bool ok = false;
    std::string pdfPath;
    std::vector<std::string> pngPaths;
    std::string error;   // why nothing (or not everything) was written
};

// Writes "<title>.pdf" and "<title> page 1.png" ... into `folder` (created when
// missing). `pngDpi` is the pictures' resolution.
PageOutputResult WritePageFiles(Doc& doc, const std::string& folder, int pngDpi = 110);
