// ExtraRects.h: rectangle kinds that draw something other than a box: the
// character table of a font, the mouse-cursor and focus marks for
// demonstrations, the on-page play button, and the piano-roll picture the
// MIDI import places in a document.
#pragma once

#include "layout/shapes/RectBase.h"

#include <vector>

class CharTable : public RectBase
{
public:
    static constexpr uint8_t kOutline = 10;

    explicit CharTable(MasterStaff* staff = nullptr) : RectBase(staff) { shape = kOutline; }

    int GetType() const override { return kShapeCharTable; }
    std::string GetTypeName() const override { return "CharTable"; }
    std::unique_ptr<ShapeBase> Clone() const override { return std::make_unique<CharTable>(*this); }
    bool CanSpanEvents() const override { return false; }
    bool SecondQuery() const override { return false; }
    void Draw(XDC& dc, CPoint origin) override;
    void Serialize(BinaryStream& s) override;
    void AddParameters(ParTab& table) override;

    // Which chart the file names: 0 the music font's symbols, 1 its alternative
    // face, 2 the characters of a text font.
    int ChartKind() const;

    std::string file;
};

class SpecialRect : public RectBase
{
public:
    enum SpecType : int32_t { kMouseCursor = 0, kFocusRect = 1 };
    // A mouse-cursor mark is always this big.
    static constexpr int kCursorSize = 380;

    explicit SpecialRect(MasterStaff* staff = nullptr);

    // "MOUSECURSOR", "FOCUSRECT".
    static const NameList& SpecTypeNames();

    int GetType() const override { return kShapeSpecialRect; }
    std::string GetTypeName() const override { return "SpecialRect"; }
    std::unique_ptr<ShapeBase> Clone() const override { return std::make_unique<SpecialRect>(*this); }
    bool CanSpanEvents() const override { return spectype != kMouseCursor; }
    bool SecondQuery() const override { return false; }
    void Draw(XDC& dc, CPoint origin) override;
    ShapeTool CreateTool(IMoveable* holder, const ShapeClick& click, CPoint p) override;
    void Serialize(BinaryStream& s) override;
    void AddParameters(ParTab& table) override;

    void SetSpecType(int type);

    int32_t spectype = kMouseCursor;
};

class ButtonRect : public RectBase
{
public:
    // The named command a new button runs.
    static constexpr const char* kPlayCommand = "StartPlayOrStop";

    explicit ButtonRect(MasterStaff* staff = nullptr);
    ButtonRect(const ButtonRect&) = default;

    int GetType() const override { return kShapeButtonRect; }
    std::string GetTypeName() const override { return "ButtonRect"; }
    std::unique_ptr<ShapeBase> Clone() const override { return std::make_unique<ButtonRect>(*this); }
    bool CanSpanEvents() const override { return false; }
    bool SecondQuery() const override { return false; }
    void Draw(XDC& dc, CPoint origin) override;
    void Serialize(BinaryStream& s) override;
    void AddParameters(ParTab& table) override;

    void SetButtonType(int type);

    int32_t type = 0;
    uint32_t _secondColor = 0;
};

class PianoRollGraphic : public RectBase
{
public:
    static constexpr uint8_t kOutline = 11;
    static constexpr uint32_t kBackground = 0xB9FAF5;

    struct Note
    {
        int16_t start = 0;
        int16_t length = 0;
        uint8_t unused = 0;
        int8_t pitch = 0;
    };

    explicit PianoRollGraphic(MasterStaff* staff = nullptr) : RectBase(staff) { shape = kOutline; }

    int GetType() const override { return kShapePianoRoll; }
    std::string GetTypeName() const override { return "PianoRollGraphic"; }
    std::unique_ptr<ShapeBase> Clone() const override { return std::make_unique<PianoRollGraphic>(*this); }
    bool SecondQuery() const override { return false; }
    void Draw(XDC& dc, CPoint origin) override;
    void Serialize(BinaryStream& s) override;
    void AddParameters(ParTab& table) override { AddRectParameters(table, false); }

    std::vector<Note> _notes;
    int32_t _top = 127;
    int32_t _length = 0;
};
