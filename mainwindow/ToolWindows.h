// ToolWindows.h: the controllers of the main window's tool windows: the
// toolbox that carries the palette pages, and the navigation, voice and
// formatting windows that show the active piece and switch it.
#pragma once

#include "Lib/ToolWindow.h"
#include "Lib/WindowManager.h"
#include "document/DocObserver.h"

#include <string>

class Doc;
class MainController;
class Piece;

// The toolbox: the main window puts the palette tabs and pages into it.
class ToolboxController : public ToolWinController
{
public:
    explicit ToolboxController(MainController* main) : _main(main) {}
    bool IsDocked() override;
    void ToggleDocking() override;
    void ToggleDisplay() override;
    bool OnRButtonUp(int x, int y, unsigned keys) override;

private:
    MainController* _main;
};

// What the windows with controls share: the layout on creation and on size,
// the context menu, the focus back to the main window after a control.
class ToolPanelController : public ToolWinController, public WindowManager, public DocObserver
{
public:
    ToolPanelController(Doc* doc, MainController* main) : _doc(doc), _main(main) {}
    bool OnCreate(CREATESTRUCT* create) override;
    bool OnSize(int width, int height, int sizeType) override;
    bool OnControl(ovWindow control, int id, int notifyCode) override;
    bool OnRButtonUp(int x, int y, unsigned keys) override;
    bool OnPaint() override;
    bool OnEraseBkgnd(HDC dc) override;
    bool IsDocked() override;
    void OnDocChanged() override { Refresh(); }

    virtual void Refresh() = 0;
    // The active piece, or null without one (or while the document is busy).
    Piece* ActivePiece() const;

protected:
    // Whether the window shows the picture "mac3.bmp" stretched as its background
    // (the setting "drawMaclikeBackground"; the navigation window has its own).
    virtual bool ShowsPictureBackground() const;
    // Whether the system clears the background first (the voice window's always).
    virtual bool ErasesBackground() const { return !ShowsPictureBackground(); }
    virtual void BuildControls() = 0;
    virtual void AfterLayout() {}
    virtual void OnOwnControl(int id, const std::string& name) = 0;
    // The name of the control with `id`; empty for unnamed controls.
    std::string NameOf(int id) const;
    // Adds the voice buttons "1" to "count" with their tooltips; the id of the first.
    int AddVoiceButtons(int count);
    // The pushed look on voice button `active` of `count` from `firstId`.
    void ShowActiveVoice(int firstId, int count, int active) const;
    // Sets the active voice of the active piece when its staff has that voice.
    void SetActiveVoice(int voice);
    void SetLabel(const std::string& name, const std::string& text) const;
    std::string LabelText(const std::string& name) const;

    Doc* _doc;
    MainController* _main;
};

class NavigationController : public ToolPanelController
{
public:
    using ToolPanelController::ToolPanelController;
    void Refresh() override;
    void EnableControls();
    void DisableControls();
    void ToggleDocking() override;
    void ToggleDisplay() override;
    bool IsEnabled() const { return _enabled; }
    bool IsPieceRowVisible() const;
    bool IsArrowRowVisible() const;
    int FirstVoiceId() const { return _firstVoiceId; }

protected:
    bool ShowsPictureBackground() const override;
    void BuildControls() override;
    void AfterLayout() override;
    void OnOwnControl(int id, const std::string& name) override;

private:
    bool _enabled = false;
    int _firstVoiceId = 0;
    int _arrowRow = -1, _pieceRow = -1, _staffRow = -1, _voiceRow = -1, _voiceButtons = -1;
};

class VoiceController : public ToolPanelController
{
public:
    static constexpr int kVoiceButtons = 4;
    using ToolPanelController::ToolPanelController;
    void Refresh() override;
    void EnableControls();
    void DisableControls();
    void ToggleDocking() override;
    void ToggleDisplay() override;
    int FirstVoiceId() const { return _firstVoiceId; }

protected:
    bool ErasesBackground() const override { return true; }
    void BuildControls() override;
    void AfterLayout() override;
    void OnOwnControl(int id, const std::string& name) override;

private:
    bool _enabled = false;
    int _firstVoiceId = 0;
    int _voiceGroup = -1;
};

class FormatController : public ToolPanelController
{
public:
    using ToolPanelController::ToolPanelController;
    void Refresh() override;
    void OnLayoutChanged() override { Refresh(); }
    void ToggleDocking() override;
    void ToggleDisplay() override;
    bool IsVerticalGroupVisible() const;
    bool IsLinesRowVisible() const;

    // "12" becomes "12  " when the text shown was longer: no digit of a
    // longer number stays visible.
    static std::string PaddedNumber(int value, const std::string& shown);

protected:
    void BuildControls() override;
    void AfterLayout() override { Refresh(); }
    void OnOwnControl(int id, const std::string& name) override;

private:
    int _lineBreakGroup = -1, _linesRow = -1, _verticalGroup = -1;
};
