// KeySignatureDialog.cpp: the key-signature chooser.
#include "dialogs/KeySignatureDialog.h"

#include "Lib/Bitmap.h"
#include "Lib/ODButton.h"
#include "Lib/widgets/PaletteWidgets.h"
#include "core/app/Ini.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "dialogs/DialogBlocks.h"
#include "document/Clef.h"
#include "voices/KeySignature.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The edge the system draws around a picture button.
constexpr int kKeyButtonEdge = 2;
// The drawn pictures: seven flats and their staff fit with a little room.
constexpr int kKeyPictureWidth = 64, kKeyPictureHeight = 46, kKeyPictureEm = 22;

int KeyPictureNumber(int position)
{
    return position <= 7 ? position : 10 + (position - 7);
}

} // namespace

ovBitmap DrawKeySignaturePicture(int key, int width, int height, int em)
{
    constexpr int kStep = 125;      // half a staff space, in thousandths of the em
    constexpr int kAdvance = 300;   // from one accidental to the next
    const Clef treble(1);
    std::vector<PictureGlyph> glyphs;
    for (int i = 0; i < std::abs(key) && i < 7; ++i)
        glyphs.push_back({key > 0 ? kGlyphSharp : kGlyphFlat, i * kAdvance,
                          (key > 0 ? treble.SharpStep(i) : treble.FlatStep(i)) * kStep});
    return DrawGlyphGroupPicture(glyphs, em, width, height, 5);
}

std::string DlgKeySignature::KeyPictureName(int position)
{
    const int number = KeyPictureNumber(position);
    const bool english = GetLanguage() != 1 && (number == 2 || number == 5 || number == 12 || number == 15);
    char name[32];
    std::snprintf(name, sizeof name, english ? "keynr%den.bmp" : "keynr%d.bmp", number);
    return name;
}

std::string DlgKeySignature::KeyButtonText(int position)
{
    if (position == 0)
        return "0";
    return std::to_string(position <= 7 ? position : position - 7) + (position <= 7 ? " #" : " b");
}

ovBitmap DlgKeySignature::KeyPicture(int position)
{
    ovBitmap picture;
    if (picture.Load(KeyPictureName(position)) && !picture.IsNull())
        return picture;
    return DrawKeySignaturePicture(KeyOfPosition(position), kKeyPictureWidth, kKeyPictureHeight, kKeyPictureEm);
}

DlgKeySignature::DlgKeySignature(int key) : _key(key)
{
    int adapt = 0;
    IniReadIntDefault("changeNotesAfterKeyChange", 0, adapt);
    _adaptAccidentals = adapt != 0;
    _resizable = true;
    SetTitle(_7_("Key selection", "Tonartwahl", "Toonsoortkeuze", "Valg af toneart", "Val av tonart",
                 "Choix de la tonalit\xE9", "V\xFD" "b\xECr t\xF3niny"));
    _buttonKind = 0;
    BuildTemplate();
}

bool DlgKeySignature::OnInitDialog()
{
    BeginLayout();
    {
        MarginScope frame(*this, 17, 17);
        BeginVBox(10, 10);
        BoxScope all(*this);
        {
            BeginHBox(10, 10);
            BoxScope rows(*this);
            const auto addKey = [this](int position) {
                const ovBitmap picture = KeyPicture(position);
                AddGroupBitmapButton("key" + std::to_string(position), picture,
                                     {picture.Width() + kKeyButtonEdge, 0, picture.Height() + kKeyButtonEdge, 0},
                                     "key");
            };
            {
                BeginVBox(10, 10);
                BoxScope alone(*this);
                AddSpace(0, 1);
                addKey(0);
                AddSpace(0, 1);
            }
            AddSpace(6, 0);
            BeginVBox(10, 10);
            BoxScope grid(*this);
            for (int row = 0; row < 2; ++row) {
                if (row)
                    AddSpace(3, 0);
                BeginHBox(10, 10);
                BoxScope line(*this);
                for (int position = 1 + row * 7; position <= 7 + row * 7; ++position) {
                    addKey(position);
                    AddSpace(3, 0);
                }
                if (row)
                    AddSpace(0, 1000);
            }
        }
        if (_showAdaptOption) {
            AddSpace(10, 0);
            BeginHBox(10, 10);
            BoxScope row(*this);
            AddSpace(30, 0);
            AddCheckbox("chg", _7_("Adapt existing accidentals", "Vorhandene Vorzeichen anpassen",
                                   "Bestaande voortekens aanpassen", "Tilpas eksisterende fortegn",
                                   "Anpassa befintliga f\xF6rtecken", "Adapter les alt\xE9rations existantes",
                                   "P\xF8izp\xF9sobit existuj\xED" "c\xED posuvky"),
                        {});
        }
    }
    EndLayout(0);
    return ovDialog::OnInitDialog();
}

void DlgKeySignature::DataExchange()
{
    if (_exchangeMode == 1)
        SetGroupSelection("key", PositionOfKey(_key));
    else if (_exchangeMode == 2) {
        const int position = GetGroupSelection("key");
        if (position >= 0 && position < kKeyPositions)
            _key = KeyOfPosition(position);
    }
    if (_showAdaptOption) {
        int adapt = _adaptAccidentals ? 1 : 0;
        ExchangeCheck("chg", adapt);
        _adaptAccidentals = adapt != 0;
    }
}

bool DlgKeySignature::OnCommand(int id, int notifyCode)
{
    if (notifyCode == BN_CLICKED && id != GetId("chg") && id != IDCANCEL && id != IDOK) {
        for (int position = 0; position < kKeyPositions; ++position)
            if (id == GetId("key" + std::to_string(position))) {
                SetGroupSelection("key", position);
                _exchangeMode = 2;
                DataExchange();
                OnOK();
                return true;
            }
    }
    return ovDialog::OnCommand(id, notifyCode);
}
