// StaffBar.h: one bar of one staff: barline, meter, clef copies, attached objects, volta piece, update flags.
#pragma once

#include "core/MusicTerms/Key.h"
#include "core/MusicTerms/Meter.h"
#include "core/stream/CPoint.h"
#include "text/TextObject.h"
#include "voices/IShapeHolder.h"
#include "voices/LeadRecord.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BinaryStream;
class MasterBar;
class MasterStaff;
class OxelWriter;
class Piece;
class ShapeVisitor;
class TextVisitor;
class StaffbarAddition;
class VoltaShape;
struct VoltaSegment;
class XDC;
class XMLDocument;
struct LeadGlyphMetrics;
struct LeadOptions;
struct MeterDisplay;
struct StaffDrawContext;
struct StaffUnits;

// The attachments of a staff bar kept by copies and undo.
struct StaffBarSnapshot
{
    StaffBarSnapshot() = default;
    StaffBarSnapshot(const StaffBarSnapshot&) = delete;
    StaffBarSnapshot& operator=(const StaffBarSnapshot&) = delete;
    ~StaffBarSnapshot();

    std::vector<StaffbarAddition*> additions;   // owned
    int16_t voltaY = 0;
    int8_t beaminggrade = 0;
};

// What a layout keeps with a staff bar between its passes; the bar owns it.
struct StaffBarLayoutCache
{
    virtual ~StaffBarLayoutCache() = default;
};

class StaffBar : public IShapeHolder, public TextListener
{
public:
    StaffBar(MasterStaff* staff, MasterBar* bar);
    StaffBar(MasterStaff* staff, const StaffBar& other);
    ~StaffBar() override;

    StaffBar(const StaffBar&) = delete;
    StaffBar& operator=(const StaffBar&) = delete;

    void CopyFrom(const StaffBar& other);

    // -- meter, key, clef
    void UpdateMeter();
    void SetMeter(const Meter& meter);
    void SetBarlineType(int type);
    void SetClef(int32_t clef);
    int32_t GetClef() const { return _clef; }
    void SetClefChange(bool atStart, bool atBarline);
    void ClearClefChange();
    bool HasClefChange() const { return _clefChange; }
    bool IsClefChangeAtStart() const { return _clefChangeAtStart; }
    bool IsClefChangeAtBarline() const { return _clefChangeAtBarline; }
    Key GetKey() const;
    Key GetOldKey() const;
    bool HasKeyChange() const;
    bool IsTimeScaled() const { return _meterRatio[0] != 0; }
    // Reduced ratio of two bar lengths (a master, b own): 1/1 when equal.
    static void ReduceRatio(int a, int b, int16_t ratio[2]);

    // -- update flags (also ORed into the master bar)
    void SetUpdateFlags(uint8_t bits);
    void ClearUpdateFlags(uint8_t bits) { _updateFlags &= static_cast<uint8_t>(~bits); }
    bool TestUpdateFlags(uint8_t bits) const { return (_updateFlags & bits) != 0; }
    void Invalidate() { SetUpdateFlags(1); }

    // -- additions
    void RemoveShape(IShapeBase* shape) override;
    void AddAddition(StaffbarAddition* addition);
    void RemoveAdditionAt(int index);
    void DeleteAllAdditions();
    void DeleteDynamics();   // the dynamics symbols attached to the bar itself
    void TakeAdditions(StaffBar& other);
    void SwapAdditions(StaffBar& other);
    void CloneAdditions(StaffBarSnapshot& snapshot) const;
    // Returns true when the snapshot's volta offset replaced this bar's. The voltas are then
    // cut into the systems again, unless `recutVoltas` is false: a caller restoring many bars
    // asks the piece once, after the last of them.
    bool RestoreAdditions(const StaffBarSnapshot& snapshot, bool recutVoltas = true);
    void CalcAdditionsYRange();
    void WriteAdditionsText(OxelWriter& w) const;

    // -- texts, shapes and place (StaffBarTexts.cpp)
    // Code 0 (an edit of a staff text ended): a tempo named by the text becomes the
    // piece's tempo at the start of the bar. Other codes change nothing.
    void OnTextNotify(int code, TextObject& text) override;
    Piece* GetPiece() const;
    int GetBarIndex() const;               // the master bar's index, -1 without one
    // The x of the bar's start and the y of the staff's row in the system that holds the
    // bar; the master bar's x and 0 before the piece has systems.
    CPoint GetOrigin() const;
    // The system that holds the bar does not show the staff.
    bool IsHiddenInSystem() const;
    // The style manager's font size for the staff's height; the first size when it has none.
    int GetStyleScaleIndex() const;
    // Every staff text takes its style again at the staff's scale, then the volta's text.
    void RefreshTextStyles();
    // Staff texts at (addition index, kind 4), then the volta's text at (-1, kind 3); the
    // kind is 0 again afterwards.
    void VisitTexts(TextVisitor& visitor);
    void VisitShapes(ShapeVisitor& visitor);   // the shape of every bar shape
    StaffUnits GetUnits() const;
    // The debug listing: the heading line, then one bar's state with its additions.
    std::string DumpHeader() const;
    std::string Dump(int row) const;

    // -- volta
    void DeleteVoltaShape();
    // (StaffBarUpkeep.cpp) The drawn volta piece, placed by the bar's own volta offset.
    void CreateVoltaShape(VoltaSegment* segment, MasterStaff* staff, int bar, bool upwards);
    void UpdateVoltaShape(int bar);
    // Attachments deleted by kind: staff texts, bar shapes, dynamics symbols, texts of a style
    // (by its key or either of its names).
    void RemoveTexts();
    void RemoveShapes();
    void RemoveDynamics();
    void RemoveTextsOfStyle(const std::string& style);
    static void DeleteAdditions(std::vector<StaffbarAddition*>& list);   // a snapshot's list
    void PlaceAdditions();        // each attachment's x again from its stored value
    void Scale(double factor);    // vertical offsets of the attachments and of the volta

    // -- lead widths (StaffBarLeads.cpp): line start, line end (drawn at the end of the
    // previous system), bar; each situation from its own barline parts
    void CalcLeads(const LeadOptions& options);   // the three, then clears update flag 1
    // The same with the staff's units and glyph widths measured by the caller once for its bars.
    void CalcLeads(const LeadOptions& options, const StaffUnits& units, const LeadGlyphMetrics& metrics);
    void CalcLineStartLead(const LeadOptions& options, const StaffUnits& units, const LeadGlyphMetrics& m);
    void CalcLineEndLead(const LeadOptions& options, const StaffUnits& units, const LeadGlyphMetrics& m);
    void CalcBarLead(const LeadOptions& options, const StaffUnits& units, const LeadGlyphMetrics& m);
    void CalcKeyChangeWidth(LeadRecord& r, const StaffUnits& units, const LeadGlyphMetrics& m) const;
    void CalcClefChangeWidth(LeadRecord& r, const StaffUnits& units, const LeadGlyphMetrics& m) const;
    void CalcMeterWidth(bool shown, LeadRecord& r, const StaffUnits& units, const LeadGlyphMetrics& m,
                        const MeterDisplay& display) const;

    // -- drawing of the leads, clefs and attachments (StaffBarDraw.cpp); x in document
    // units at the bar's start, the staff row giving the device y of its steps
    // `barGuess`: the bar's index in its staff where the caller knows it (else it is looked up);
    // `merged`: the lead of bar `barGuess` merged over the piece's staves (MergedLead), where the
    // caller drawing every staff of the bar found it once for all of them.
    void DrawLineStartLead(XDC& dc, int x, const StaffDrawContext& row, int barGuess = -1,
                           const LeadRecord* merged = nullptr);
    void DrawBarLead(XDC& dc, const StaffDrawContext& row, int x, int barGuess = -1, const LeadRecord* merged = nullptr);
    void DrawLineEndLead(XDC& dc, const StaffDrawContext& row, int x, int barGuess = -1,
                         const LeadRecord* merged = nullptr);   // courtesy items of this bar
    void DrawClef(XDC& dc, int x, int clef, bool small, uint32_t color, const StaffDrawContext& row) const;
    void PlaceClefChanges(int bar);
    void DrawClefChanges(XDC& dc, int x, int bar, const StaffDrawContext& row) const;
    void DrawKeyChange(XDC& dc, int x, const LeadRecord& record, const StaffDrawContext& row) const;
    void DrawRepeatDots(XDC& dc, int x, const StaffDrawContext& row) const;
    void DrawLeadSections(XDC& dc, int x, const LeadRecord& record, const StaffDrawContext& row) const;
    void DrawAdditions(XDC& dc, int x, int y) const;
    // Staff texts as MusicXML directions, in list order.
    void WriteMusicXMLDirections(XMLDocument& doc) const;

    void Serialize(BinaryStream& s);

    // -- what the layout keeps with the bar; neither is stored or copied
    void ResetLayoutOverride() { _layoutOverride = 0; }
    void DropLayoutCache() { _layoutCache.reset(); }
    int32_t _layoutOverride = 0;   // a value the layout sets for this bar; 0 none
    std::unique_ptr<StaffBarLayoutCache> _layoutCache;

    MasterStaff* _pMS = nullptr;   // not owned
    MasterBar* _pMB = nullptr;     // not owned
    uint8_t _barlineType = 0;
    Meter meter{1, 4, 4, 4, 4, 4, 4};
    bool meterchange = false;
    int8_t beaminggrade = 0;
    int16_t _meterRatio[2] = {0, 0};   // master length : own length, reduced; 0 follows the master bar
    CPoint _offset;
    uint8_t _flags = 0;                // 4: _offset present
    VoltaShape* _pVoltaShape = nullptr;   // owned
    int16_t _voltaY = 0;
    int32_t _extentTop = 0;
    int32_t _extentBottom = 0;
    std::vector<StaffbarAddition*> _additions;   // owned
    bool _lineStartClef = false;
    uint8_t _leadFlags = 0;
    uint8_t _updateFlags = 0;
    bool _clefChange = false;
    bool _clefChangeAtStart = false;
    bool _clefChangeAtBarline = false;
    int32_t _clef = 1;                 // the clef number in force at the start of the bar
    int16_t _clefShift = 0;
    int32_t _staffY = 0;
    LeadRecord _leads[3];              // line start, line end, bar (LeadKind); recomputed, never stored

private:
    template <class Pred>
    void RemoveAdditionsIf(Pred pred);
};
