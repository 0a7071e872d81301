// PictureShapes.h: pictures placed in a document. Only the file name is kept;
// the picture is read from the file when it is drawn (through the installed
// ImageReader), and a picture that cannot be found or read is drawn as a
// labelled placeholder.
#pragma once

#include "layout/shapes/RectBase.h"

#include <memory>
#include <string>

class Bitmap32;
class Doc;

// The text rectangles write in their top-left corner (error and name labels).
void DrawShapeLabel(XDC& dc, CPoint at, const std::string& text);

class BitmapShape : public RectBase
{
public:
    // Where ResolveFile found the file.
    enum Found { kNotFound = 0, kAsGiven = 1, kBareName = 2, kPictureFolder = 3 };
    // Load's codes, and the placeholder's: 100 not found on the screen, 110 not
    // found, 120 no image type for the extension, 130 not readable, 140 not
    // convertible, 200 not found for printing, 1001/1002 not readable for printing.
    static constexpr int kDefaultResolution = 3780;   // dots per metre, 96 dpi
    static constexpr uint32_t kPlaceholderColor = 0xD2DCFA;
    static constexpr uint32_t kGuideColor = 0xDC96FA;

    explicit BitmapShape(MasterStaff* staff = nullptr);
    BitmapShape(const BitmapShape& other);
    ~BitmapShape() override;

    int GetType() const override { return kShapeBitmap; }
    std::string GetTypeName() const override { return "Image"; }
    std::unique_ptr<ShapeBase> Clone() const override { return std::make_unique<BitmapShape>(*this); }
    bool CanSpanEvents() const override { return false; }
    bool SecondQuery() const override { return false; }
    void Draw(XDC& dc, CPoint origin) override;
    void Serialize(BinaryStream& s) override;
    void AddParameters(ParTab& table) override;
    void WriteExtra(std::ostream& out) const override;
    void ResetScale() override { scale = 0; }
    void Refresh() override;
    // After a resize the scale follows the new width.
    void EnsureMinSize() override;

    std::string GetFileName() const { return file; }
    // A new name is stored and read; the size follows the picture, or becomes
    // 5000 x 500 when it cannot be read.
    void SetFileName(const std::string& name);
    void SetScale(float s);
    // Shrinks a picture wider or higher than allowed.
    void FitInto(int maxWidth, int maxHeight);
    // Shrinks the larger of the two size factors to the smaller.
    void KeepAspect();
    // Looks for the file: in the document's picture folder, as given, by its bare name.
    int ResolveFile(bool printing);
    // 0, or the code of what failed.
    int Load();
    // The size from the pixel size, the scale and the resolution.
    void ApplyScale();
    virtual void DrawPlaceholder(XDC& dc, CPoint origin, const CRect& deviceRect, int code);
    // The resolution the size is computed with, in dots per metre.
    int EffectiveResolution() const;
    bool HasPicture() const { return _screenBitmap != nullptr; }
    // The document whose picture folders are searched: the staff's, else the holder's.
    Doc* _pDoc = nullptr;

    std::string _loadName;
    std::string file;
    std::shared_ptr<const Bitmap32> _screenBitmap;
    float scale = 1.0f;
    int16_t _resolution = 0;
    bool _hasExtra = false;
    std::string _extra;
    bool _fileMissing = false;
    bool _convertError = false;
    int32_t _dpi = 0;
    int32_t _pixelWidth = 0, _pixelHeight = 0;

private:
    Doc* FolderDocument() const;
    void SetDefaultSize();
};

class MetafileShape : public RectBase
{
public:
    explicit MetafileShape(MasterStaff* staff = nullptr);
    MetafileShape(const MetafileShape& other);

    int GetType() const override { return kShapeMetafile; }
    std::string GetTypeName() const override { return "Metafile"; }
    std::unique_ptr<ShapeBase> Clone() const override;
    void Draw(XDC& dc, CPoint origin) override;
    void Serialize(BinaryStream& s) override;
    void AddParameters(ParTab& table) override;
    void WriteExtra(std::ostream& out) const override;
    void ResetScale() override { scale = 0; }
    void Refresh() override;
    void EnsureMinSize() override;

    void SetFileName(const std::string& name);
    void SetScale(float s);
    void FitInto(int maxWidth, int maxHeight);
    bool ResolveFile();
    // Reads the file's header: its frame. False when the file is missing or not a metafile.
    bool Load();
    void ApplyScale();
    bool IsLoaded() const { return _loaded; }
    // The label of a metafile that is not shown.
    std::string PlaceholderText() const;

    std::string file;
    CRect _frame;          // the header's frame, 1/100 mm
    bool _loaded = false;
    float scale = 1.0f;
    int16_t _reserved = 0;
    bool _hasExtra = false;
    std::string _extra;
    bool _fileMissing = false;
};
