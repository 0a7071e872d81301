// DocDataRecord.cpp: the document's own record copied out for undo and written back, and a new page text at a place of the flow.
#include "document/Doc.h"

#include "document/UndoRecords.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/VText.h"

#include <memory>
#include <stdexcept>

void Doc::GetDocData(DocData& record) const
{
    record.title = _docTitle;
    record.composer = _docComposer;
    record.author = _docAuthor;
    record.keywords = _docKeywords;
    record.history = _docHistory;
    record.comment = _docComment;
    record.script = _docScript;
    record.page = _pageLayout;
    record.snapResolution = _snapResolution;
    record.snapInterval = _snapInterval;
    record.snapCursor = _snapCursor;
    record.snapPath = _snapPath;
    record.stretchPieceFrames = _stretchPieceFrames;
    record.stretchLastPieceFrame = _stretchLastPieceFrame;
    record.maxVerticalOvershoot = _maxVerticalOvershoot;
    record.fixedPages = _fixedPages;
    record.concertPitch = _concertPitch;
    record.keepSelections = _keepSelections;
    record.roleStretch = _roleStretch;
    record.verticalMode = _verticalMode;
    record.verticalSwitch = _verticalSwitch;
    record.imageFolder = _imageFolder;
    record.imageFolderPrint = _imageFolderPrint;
    record.distances = _distances;
    record.pageGrid = _pageGrid;
    record.staffGrid = _staffGrid;
    record.htmlExport = _htmlExport;
    record.partExtraction = _partExtraction;
}

void Doc::SetDocData(const DocData& record)
{
    _docTitle = record.title;
    _docComposer = record.composer;
    _docAuthor = record.author;
    _docKeywords = record.keywords;
    _docHistory = record.history;
    _docComment = record.comment;
    _docScript = record.script;
    _pageLayout = record.page;
    _snapResolution = record.snapResolution;
    _snapInterval = record.snapInterval;
    _snapCursor = record.snapCursor;
    _snapPath = record.snapPath;
    _stretchPieceFrames = record.stretchPieceFrames;
    _stretchLastPieceFrame = record.stretchLastPieceFrame;
    _maxVerticalOvershoot = record.maxVerticalOvershoot;
    _fixedPages = record.fixedPages;
    _concertPitch = record.concertPitch;
    _keepSelections = record.keepSelections;
    _roleStretch = record.roleStretch;
    _verticalMode = record.verticalMode;
    _verticalSwitch = record.verticalSwitch;
    _imageFolder = record.imageFolder;
    _imageFolderPrint = record.imageFolderPrint;
    _distances = record.distances;
    _pageGrid = record.pageGrid;
    _staffGrid = record.staffGrid;
    _htmlExport = record.htmlExport;
    _partExtraction = record.partExtraction;
    CalcPrintableArea();
}

VText* Doc::InsertVText(int position)
{
    if (position < 0 || position > NumVListElements())
        throw std::out_of_range("text paragraph position " + std::to_string(position) + " outside 0.." +
                                std::to_string(NumVListElements()));
    // A new paragraph takes the first style, the one the Oxel "Text" command starts from.
    TextParams params;
    if (_pTextStyles) {
        try {
            params = TextParams::TextParamsForIndex(_pTextStyles.get(), 0);
        } catch (const std::out_of_range&) {
            // a style table without styles: the paragraph keeps the plain parameters
        }
    }
    auto text = std::make_unique<VText>(this, params, VListElement::kFlow);
    auto* inserted = static_cast<VText*>(InsertVListElement(std::move(text), position));
    RequestReformat();
    return inserted;
}
