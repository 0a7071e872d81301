// SnapShapes.h: snapshot rectangles, frames on a page whose regions are saved
// as picture files, and the registry that collects them during a snapshot pass.
#pragma once

#include "layout/shapes/RectBase.h"

#include <functional>
#include <string>
#include <vector>

class SnapShape : public RectBase
{
public:
    static constexpr int16_t kDefaultScale = 103;

    explicit SnapShape(MasterStaff* staff = nullptr);
    SnapShape(const SnapShape&) = default;
    // A frame that goes away leaves the registry.
    ~SnapShape() override;

    int GetType() const override { return kShapeSnap; }
    std::string GetTypeName() const override { return "Snap"; }
    std::unique_ptr<ShapeBase> Clone() const override { return std::make_unique<SnapShape>(*this); }
    bool SecondQuery() const override { return false; }
    // In the snapshot pass the frame only reports where it lies.
    void Draw(XDC& dc, CPoint origin) override;
    void Serialize(BinaryStream& s) override;
    // Only the snapshot's own parameters: "file", "scale", "colored".
    void AddParameters(ParTab& table) override;

    // The property and edit operations: the snapshot-area dialog the program
    // installs (none: nothing to edit); true when it was confirmed.
    bool EditPropertiesCheck() override { return s_edit && s_edit(*this); }
    static inline std::function<bool(SnapShape&)> s_edit;

    // Sets the zoom and registers it with the snapshot registry.
    void SetScale(int percent);
    std::string GetFilePath() const { return file; }

    std::string file;
    int16_t scale = kDefaultScale;
    bool colored = false;
};

class SnapshotRegistry
{
public:
    struct Frame
    {
        SnapShape* shape = nullptr;
        int left = 0, top = 0, right = 0, bottom = 0;
    };

    // While set, snapshot rectangles register their regions instead of drawing.
    static inline bool _snapshotPass = false;

    void Register(SnapShape* shape, int left, int top, int right, int bottom);
    // A shape that goes away leaves the list.
    void Forget(const SnapShape* shape);
    void Reset();
    void ClearFrames();
    void ClearAll();
    void AddScale(int percent);
    void SetOnlyScale(int percent);
    int NumScales() const { return static_cast<int>(_scales.size()); }
    void UsePattern();
    // The first frame's file with the extension "GIF"; false without a frame.
    bool SetGifName();
    std::string GetPattern() const { return _pattern; }
    // Files are written only inside this folder (relative names are taken from it).
    void SetBaseFolder(const std::string& path) { _baseFolder = path; }
    // A second folder files may be written to (the document's own).
    void SetDocumentFolder(const std::string& path) { _documentFolder = path; }
    void CollectFilePaths();
    // Cuts each registered region out of the rendered page and writes it.
    void SaveSnapshots(XDC& dc, int format, int option, bool colour, int frameNumber);
    // Where a frame's file goes, or "" when the name leads outside the allowed folders.
    std::string TargetPath(const SnapShape& shape, int frameNumber) const;
    // The mouse pointer for snapshots that show it: the arrow, black with a
    // white inside, its tip at (x, y) in device pixels.
    static void DrawCursorIcon(XDC& dc, int x, int y);

    std::vector<Frame> _frames;
    std::vector<int> _scales;
    int _currentScale = 100;
    bool _pending = false;
    bool _usePattern = false;
    std::string _pattern;
    std::string _documentFolder;
    std::string _baseFolder;
    std::vector<std::string> _files;
    int _failures = 0;
};

SnapshotRegistry& TheSnapshotRegistry();
