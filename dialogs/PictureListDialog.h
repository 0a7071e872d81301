// PictureListDialog.h: the list of the document's pictures with their
// resolution and file sizes; missing files can be shown alone, and the list
// goes to the clipboard or to a text file beside the document.
#pragma once

#include "Lib/Dialog.h"
#include "layout/shapes/ShapeBase.h"
#include "text/TextVisitor.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class BitmapShape;
class Doc;

// The pictures met on a walk over the document's shapes, each with where it stands.
class ImageCollector1 : public ShapeVisitor, public DocumentLocation
{
public:
    void Visit(ShapeBase& shape) override;
    const std::vector<std::pair<DocumentLocation, BitmapShape*>>& Images() const { return _images; }

private:
    std::vector<std::pair<DocumentLocation, BitmapShape*>> _images;
};

class DlgImageTools : public TDialog<DlgImageTools>
{
public:
    explicit DlgImageTools(Doc& doc);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    const std::vector<std::string>& Rows() const { return _rows; }
    // A total of bytes as the two labels show it: "123 MB" above 99999 kB, else "<n> kB".
    static std::string TotalText(uint64_t bytes);
    // A file name right-aligned in 70 characters; a longer one keeps its
    // first 32 and last 35 characters around "...".
    static std::string NameColumn(const std::string& name);
    // The path of the list file: the document's with "-Bilderliste" and ".txt".
    std::string ListFilePath() const;

private:
    struct Entry
    {
        int page = 0;
        BitmapShape* shape = nullptr;
        bool found = false;
        std::string path;     // where it was found, else its own name
        uint64_t fileSize = 0;
    };
    void Fill();
    void SaveList(bool full);

    Doc& _doc;
    std::vector<Entry> _entries;
    std::vector<std::string> _rows;
    bool _missingOnly = false;
    uint64_t _fileTotal = 0, _memoryTotal = 0;
};

// Makes "DummyFunc6" open the picture list and "DummyFunc7" the snapshot
// list over the program's main window.
void InstallDocumentListDialogs();
