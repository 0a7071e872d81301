// MusicSymbolTable.cpp: the symbol names and the table from symbol numbers to
// SMuFL code points. Choices where Bravura has no single glyph are listed in
// docs/architecture.md.
#include "text/MusicSymbolTable.h"

namespace {

using Kind = SymbolGlyph::Kind;

// Index = symbol number - 1.
const SymbolGlyph kGlyphs[kSymbolCount - 1] = {
    {Kind::Music, "mensuralLongaVoidStemDownRight", 1, {{0xF58A, 0, 0}}, false},  // 1
    {Kind::Music, "noteheadDoubleWholeSquare", 1, {{0xE0A1, 0, 0}}, false},  // 2
    {Kind::Music, "noteheadDoubleWhole", 1, {{0xE0A0, 0, 0}}, false},  // 3
    {Kind::Music, "noteheadDoubleWholeAlt", 1, {{0xF43F, 0, 0}}, false},  // 4
    {Kind::Music, "noteheadWhole", 1, {{0xE0A2, 0, 0}}, false},  // 5
    {Kind::Music, "noteheadHalf", 1, {{0xE0A3, 0, 0}}, false},  // 6
    {Kind::Music, "noteheadBlack", 1, {{0xE0A4, 0, 0}}, false},  // 7
    {Kind::Music, "noteheadXBlack", 1, {{0xE0A9, 0, 0}}, false},  // 8
    {Kind::Music, "noteheadCircleX", 1, {{0xE0B3, 0, 0}}, false},  // 9
    {Kind::Music, "noteheadXOrnate", 1, {{0xE0AA, 0, 0}}, false},  // 10
    {Kind::Music, "noteheadXOrnateEllipse", 1, {{0xE0AB, 0, 0}}, false},  // 11
    {Kind::Music, "noteheadDiamondWhite", 1, {{0xE0DD, 0, 0}}, false},  // 12
    {Kind::Music, "noteheadDiamondBlack", 1, {{0xE0DB, 0, 0}}, false},  // 13
    {Kind::Music, "noteheadSlashWhiteWhole", 1, {{0xE102, 0, 0}}, false},  // 14
    {Kind::Music, "noteheadSlashWhiteHalf", 1, {{0xE103, 0, 0}}, false},  // 15
    {Kind::Music, "noteheadSlashHorizontalEnds", 1, {{0xE101, 0, 0}}, false},  // 16
    {Kind::Music, "noteheadTriangleUpBlack", 1, {{0xE0BE, 0, 0}}, false},  // 17
    {Kind::Music, "noteheadTriangleUpWhite", 1, {{0xE0BD, 0, 0}}, false},  // 18
    {Kind::Music, "noteheadSquareBlack", 1, {{0xE0B9, 0, 0}}, false},  // 19
    {Kind::Music, "noteheadSquareWhite", 1, {{0xE0B8, 0, 0}}, false},  // 20
    {Kind::Music, "chantPunctum", 1, {{0xE990, 0, 0}}, false},  // 21
    {Kind::Music, "chantPunctumCavum", 1, {{0xE998, 0, 0}}, false},  // 22
    {Kind::Music, "noteheadClusterQuarterTop", 1, {{0xE135, 0, 0}}, false},  // 23
    {Kind::Music, "noteheadClusterQuarterMiddle", 1, {{0xE136, 0, 0}}, false},  // 24
    {Kind::Music, "noteheadClusterQuarterBottom", 1, {{0xE137, 0, 0}}, false},  // 25
    {Kind::Music, "noteheadClusterHalfTop", 1, {{0xE132, 0, 0}}, false},  // 26
    {Kind::Music, "noteheadClusterHalfMiddle", 1, {{0xE133, 0, 0}}, false},  // 27
    {Kind::Music, "noteheadClusterHalfBottom", 1, {{0xE134, 0, 0}}, false},  // 28
    {Kind::Music, "restDoubleWhole", 1, {{0xE4E2, 0, 0}}, false},  // 29
    {Kind::Music, "restWhole", 1, {{0xE4E3, 0, 0}}, false},  // 30
    {Kind::Music, "restHalf", 1, {{0xE4E4, 0, 0}}, false},  // 31
    {Kind::Music, "restQuarter", 1, {{0xE4E5, 0, 0}}, false},  // 32
    {Kind::Music, "rest8th", 1, {{0xE4E6, 0, 0}}, false},  // 33
    {Kind::Music, "rest16th", 1, {{0xE4E7, 0, 0}}, false},  // 34
    {Kind::Music, "rest32nd", 1, {{0xE4E8, 0, 0}}, false},  // 35
    {Kind::Music, "rest64th", 1, {{0xE4E9, 0, 0}}, false},  // 36
    {Kind::Music, "rest128th", 1, {{0xE4EA, 0, 0}}, false},  // 37
    {Kind::Music, "accidentalSharp", 1, {{0xE262, 0, 0}}, false},  // 38
    {Kind::Music, "accidentalFlat", 1, {{0xE260, 0, 0}}, false},  // 39
    {Kind::Music, "accidentalNatural", 1, {{0xE261, 0, 0}}, false},  // 40
    {Kind::Music, "accidentalDoubleSharp", 1, {{0xE263, 0, 0}}, false},  // 41
    {Kind::Music, "accidentalDoubleFlat", 1, {{0xE264, 0, 0}}, false},  // 42
    {Kind::Music, "accidentalSharpParens", 1, {{0xF5E2, 0, 0}}, false},  // 43
    {Kind::Music, "accidentalFlatParens", 1, {{0xF5E0, 0, 0}}, false},  // 44
    {Kind::Music, "accidentalNaturalParens", 1, {{0xF5E1, 0, 0}}, false},  // 45
    {Kind::Music, "accidentalDoubleSharpParens", 1, {{0xF5E3, 0, 0}}, false},  // 46
    {Kind::Music, "accidentalDoubleFlatParens", 1, {{0xF5E4, 0, 0}}, false},  // 47
    {Kind::Music, "accidentalQuarterToneSharpStein", 1, {{0xE282, 0, 0}}, false},  // 48
    {Kind::Music, "accidentalQuarterToneFlatStein", 1, {{0xE280, 0, 0}}, false},  // 49
    {Kind::Music, "accidentalThreeQuarterTonesSharpStein", 1, {{0xE283, 0, 0}}, false},  // 50
    {Kind::Music, "accidentalThreeQuarterTonesFlatZimmermann", 1, {{0xE281, 0, 0}}, false},  // 51
    {Kind::Music, "accidentalParensLeft+accidentalQuarterToneSharpStein+accidentalParensRight", 3, {{0xE26A, 0, 0}, {0xE282, 141, 0}, {0xE26B, 320, 0}}, false},  // 52
    {Kind::Music, "accidentalParensLeft+accidentalQuarterToneFlatStein+accidentalParensRight", 3, {{0xE26A, 0, 0}, {0xE280, 141, 0}, {0xE26B, 368, 0}}, false},  // 53
    {Kind::Music, "accidentalParensLeft+accidentalThreeQuarterTonesSharpStein+accidentalParensRight", 3, {{0xE26A, 0, 0}, {0xE283, 141, 0}, {0xE26B, 458, 0}}, false},  // 54
    {Kind::Music, "accidentalParensLeft+accidentalThreeQuarterTonesFlatZimmermann+accidentalParensRight", 3, {{0xE26A, 0, 0}, {0xE281, 141, 0}, {0xE26B, 607, 0}}, false},  // 55
    {Kind::Music, "gClef", 1, {{0xE050, 0, 0}}, false},  // 56
    {Kind::Music, "fClef", 1, {{0xE062, 0, 0}}, false},  // 57
    {Kind::Music, "cClef", 1, {{0xE05C, 0, 0}}, false},  // 58
    {Kind::Music, "clef8", 1, {{0xE07D, 0, 0}}, false},  // 59
    {Kind::Music, "clef15", 1, {{0xE07E, 0, 0}}, false},  // 60
    {Kind::None, "", 0, {}, false},  // 61
    {Kind::None, "", 0, {}, false},  // 62
    {Kind::None, "", 0, {}, false},  // 63
    {Kind::None, "", 0, {}, false},  // 64
    {Kind::Music, "unpitchedPercussionClef1", 1, {{0xE069, 0, 0}}, false},  // 65
    {Kind::Music, "unpitchedPercussionClef2", 1, {{0xE06A, 0, 0}}, false},  // 66
    {Kind::Music, "6stringTabClef", 1, {{0xE06D, 0, 0}}, false},  // 67
    {Kind::Text, "St", 2, {{0x0053, 0, 0}, {0x0074, 0, 0}}, false},  // 68
    {Kind::Music, "flag8thUp", 1, {{0xE240, 0, 0}}, false},  // 69
    {Kind::Music, "flag16thUp", 1, {{0xE242, 0, 0}}, false},  // 70
    {Kind::None, "", 0, {}, false},  // 71
    {Kind::None, "", 0, {}, false},  // 72
    {Kind::None, "", 0, {}, false},  // 73
    {Kind::Music, "flag8thDown", 1, {{0xE241, 0, 0}}, false},  // 74
    {Kind::Music, "flag16thDown", 1, {{0xE243, 0, 0}}, false},  // 75
    {Kind::None, "", 0, {}, false},  // 76
    {Kind::None, "", 0, {}, false},  // 77
    {Kind::None, "", 0, {}, false},  // 78
    {Kind::Music, "timeSig0", 1, {{0xE080, 0, 0}}, false},  // 79
    {Kind::Music, "timeSig1", 1, {{0xE081, 0, 0}}, false},  // 80
    {Kind::Music, "timeSig2", 1, {{0xE082, 0, 0}}, false},  // 81
    {Kind::Music, "timeSig3", 1, {{0xE083, 0, 0}}, false},  // 82
    {Kind::Music, "timeSig4", 1, {{0xE084, 0, 0}}, false},  // 83
    {Kind::Music, "timeSig5", 1, {{0xE085, 0, 0}}, false},  // 84
    {Kind::Music, "timeSig6", 1, {{0xE086, 0, 0}}, false},  // 85
    {Kind::Music, "timeSig7", 1, {{0xE087, 0, 0}}, false},  // 86
    {Kind::Music, "timeSig8", 1, {{0xE088, 0, 0}}, false},  // 87
    {Kind::Music, "timeSig9", 1, {{0xE089, 0, 0}}, false},  // 88
    {Kind::Music, "timeSigCommon", 1, {{0xE08A, 0, 0}}, false},  // 89
    {Kind::Music, "timeSigCutCommon", 1, {{0xE08B, 0, 0}}, false},  // 90
    {Kind::None, "", 0, {}, false},  // 91
    {Kind::Music, "timeSigPlus", 1, {{0xE08C, 0, 0}}, false},  // 92
    {Kind::Music, "tuplet0", 1, {{0xE880, 0, 0}}, false},  // 93
    {Kind::Music, "tuplet1", 1, {{0xE881, 0, 0}}, false},  // 94
    {Kind::Music, "tuplet2", 1, {{0xE882, 0, 0}}, false},  // 95
    {Kind::Music, "tuplet3", 1, {{0xE883, 0, 0}}, false},  // 96
    {Kind::Music, "tuplet4", 1, {{0xE884, 0, 0}}, false},  // 97
    {Kind::Music, "tuplet5", 1, {{0xE885, 0, 0}}, false},  // 98
    {Kind::Music, "tuplet6", 1, {{0xE886, 0, 0}}, false},  // 99
    {Kind::Music, "tuplet7", 1, {{0xE887, 0, 0}}, false},  // 100
    {Kind::Music, "tuplet8", 1, {{0xE888, 0, 0}}, false},  // 101
    {Kind::Music, "tuplet9", 1, {{0xE889, 0, 0}}, false},  // 102
    {Kind::Music, "tupletColon", 1, {{0xE88A, 0, 0}}, false},  // 103
    {Kind::Music, "fingering0", 1, {{0xED10, 0, 0}}, false},  // 104
    {Kind::Music, "fingering1", 1, {{0xED11, 0, 0}}, false},  // 105
    {Kind::Music, "fingering2", 1, {{0xED12, 0, 0}}, false},  // 106
    {Kind::Music, "fingering3", 1, {{0xED13, 0, 0}}, false},  // 107
    {Kind::Music, "fingering4", 1, {{0xED14, 0, 0}}, false},  // 108
    {Kind::Music, "fingering5", 1, {{0xED15, 0, 0}}, false},  // 109
    {Kind::Music, "fingering6", 1, {{0xED24, 0, 0}}, false},  // 110
    {Kind::Music, "fingering7", 1, {{0xED25, 0, 0}}, false},  // 111
    {Kind::Music, "fingering8", 1, {{0xED26, 0, 0}}, false},  // 112
    {Kind::Music, "fingering9", 1, {{0xED27, 0, 0}}, false},  // 113
    {Kind::Music, "textTie", 1, {{0xE1FD, 0, 0}}, false},  // 114
    {Kind::Music, "textTie+textTie", 2, {{0xE1FD, 0, 0}, {0xE1FD, 365, 0}}, false},  // 115
    {Kind::Music, "guitarString0", 1, {{0xE833, 0, 0}}, false},  // 116
    {Kind::Music, "guitarString1", 1, {{0xE834, 0, 0}}, false},  // 117
    {Kind::Music, "guitarString2", 1, {{0xE835, 0, 0}}, false},  // 118
    {Kind::Music, "guitarString3", 1, {{0xE836, 0, 0}}, false},  // 119
    {Kind::Music, "guitarString4", 1, {{0xE837, 0, 0}}, false},  // 120
    {Kind::Music, "guitarString5", 1, {{0xE838, 0, 0}}, false},  // 121
    {Kind::Music, "guitarString6", 1, {{0xE839, 0, 0}}, false},  // 122
    {Kind::Music, "guitarString7", 1, {{0xE83A, 0, 0}}, false},  // 123
    {Kind::Music, "guitarString8", 1, {{0xE83B, 0, 0}}, false},  // 124
    {Kind::Music, "guitarString9", 1, {{0xE83C, 0, 0}}, false},  // 125
    {Kind::Music, "keyboardPedalPed", 1, {{0xE650, 0, 0}}, false},  // 126
    {Kind::Music, "keyboardPedalP", 1, {{0xE651, 0, 0}}, false},  // 127
    {Kind::Music, "keyboardPedalUp", 1, {{0xE655, 0, 0}}, false},  // 128
    {Kind::Music, "staff5Lines", 1, {{0xE014, 0, 0}}, false},  // 129
    {Kind::Music, "systemDivider", 1, {{0xE007, 0, 0}}, false},  // 130
    {Kind::Music, "metNote8thUp+metNote8thUp", 2, {{0xECA7, 0, 0}, {0xECA7, 534, 0}}, false},  // 131
    {Kind::Music, "dynamicMF", 1, {{0xE52D, 0, 0}}, false},  // 132
    {Kind::Music, "dynamicForte", 1, {{0xE522, 0, 0}}, false},  // 133
    {Kind::Music, "dynamicFF", 1, {{0xE52F, 0, 0}}, false},  // 134
    {Kind::Music, "dynamicFFF", 1, {{0xE530, 0, 0}}, false},  // 135
    {Kind::Music, "dynamicFFFF", 1, {{0xE531, 0, 0}}, false},  // 136
    {Kind::Music, "dynamicMP", 1, {{0xE52C, 0, 0}}, false},  // 137
    {Kind::Music, "dynamicPiano", 1, {{0xE520, 0, 0}}, false},  // 138
    {Kind::Music, "dynamicPP", 1, {{0xE52B, 0, 0}}, false},  // 139
    {Kind::Music, "dynamicPPP", 1, {{0xE52A, 0, 0}}, false},  // 140
    {Kind::Music, "dynamicPPPP", 1, {{0xE529, 0, 0}}, false},  // 141
    {Kind::Music, "dynamicForzando", 1, {{0xE535, 0, 0}}, false},  // 142
    {Kind::Music, "dynamicSforzando1", 1, {{0xE536, 0, 0}}, false},  // 143
    {Kind::Music, "dynamicSforzato", 1, {{0xE539, 0, 0}}, false},  // 144
    {Kind::Music, "dynamicSforzatoFF", 1, {{0xE53B, 0, 0}}, false},  // 145
    {Kind::Music, "dynamicFortePiano", 1, {{0xE534, 0, 0}}, false},  // 146
    {Kind::Music, "dynamicSforzandoPiano", 1, {{0xE537, 0, 0}}, false},  // 147
    {Kind::Music, "dynamicSforzandoPianissimo", 1, {{0xE538, 0, 0}}, false},  // 148
    {Kind::None, "", 0, {}, false},  // 149
    {Kind::Music, "dynamicRinforzando2", 1, {{0xE53D, 0, 0}}, false},  // 150
    {Kind::Music, "dynamicRinforzando1+dynamicForzando", 2, {{0xE53C, 0, 0}, {0xE535, 625, 0}}, false},  // 151
    {Kind::Music, "augmentationDot", 1, {{0xE1E7, 0, 0}}, false},  // 152
    {Kind::Music, "flag8thUpStraight", 1, {{0xF40F, 0, 0}}, false},  // 153
    {Kind::Music, "flag8thDownStraight", 1, {{0xF411, 0, 0}}, false},  // 154
    {Kind::Music, "articStaccatoAbove", 1, {{0xE4A2, 0, 0}}, false},  // 155
    {Kind::Music, "stringsUpBow", 1, {{0xE612, 0, 0}}, false},  // 156
    {Kind::Music, "stringsDownBow", 1, {{0xE610, 0, 0}}, false},  // 157
    {Kind::Music, "stringsHarmonic", 1, {{0xE614, 0, 0}}, false},  // 158
    {Kind::Music, "brassMuteClosed", 1, {{0xE5E5, 0, 0}}, false},  // 159
    {Kind::Music, "brassMuteOpen", 1, {{0xE5E7, 0, 0}}, false},  // 160
    {Kind::Music, "articTenutoAbove", 1, {{0xE4A4, 0, 0}}, false},  // 161
    {Kind::Music, "articAccentAbove", 1, {{0xE4A0, 0, 0}}, false},  // 162
    {Kind::Music, "articStaccatissimoStrokeAbove", 1, {{0xE4AA, 0, 0}}, false},  // 163
    {Kind::Music, "articStaccatissimoStrokeBelow", 1, {{0xE4AB, 0, 0}}, false},  // 164
    {Kind::Music, "articStaccatissimoAbove", 1, {{0xE4A6, 0, 0}}, false},  // 165
    {Kind::Music, "articStaccatissimoBelow", 1, {{0xE4A7, 0, 0}}, false},  // 166
    {Kind::Music, "articMarcatoAbove", 1, {{0xE4AC, 0, 0}}, false},  // 167
    {Kind::Music, "articMarcatoBelow", 1, {{0xE4AD, 0, 0}}, false},  // 168
    {Kind::Music, "articMarcatoStaccatoAbove", 1, {{0xE4AE, 0, 0}}, false},  // 169
    {Kind::Music, "articMarcatoStaccatoBelow", 1, {{0xE4AF, 0, 0}}, false},  // 170
    {Kind::None, "", 0, {}, false},  // 171
    {Kind::None, "", 0, {}, false},  // 172
    {Kind::None, "", 0, {}, false},  // 173
    {Kind::None, "", 0, {}, false},  // 174
    {Kind::None, "", 0, {}, false},  // 175
    {Kind::None, "", 0, {}, false},  // 176
    {Kind::Music, "fermataAbove", 1, {{0xE4C0, 0, 0}}, false},  // 177
    {Kind::Music, "fermataBelow", 1, {{0xE4C1, 0, 0}}, false},  // 178
    {Kind::Music, "fermataShortAbove", 1, {{0xE4C4, 0, 0}}, false},  // 179
    {Kind::Music, "fermataShortBelow", 1, {{0xE4C5, 0, 0}}, false},  // 180
    {Kind::Music, "fermataLongAbove", 1, {{0xE4C6, 0, 0}}, false},  // 181
    {Kind::Music, "fermataLongBelow", 1, {{0xE4C7, 0, 0}}, false},  // 182
    {Kind::Music, "daCapo", 1, {{0xE046, 0, 0}}, false},  // 183
    {Kind::Music, "dalSegno", 1, {{0xE045, 0, 0}}, false},  // 184
    {Kind::Music, "coda", 1, {{0xE048, 0, 0}}, false},  // 185
    {Kind::Music, "segno", 1, {{0xE047, 0, 0}}, false},  // 186
    {Kind::Music, "codaSquare", 1, {{0xE049, 0, 0}}, false},  // 187
    {Kind::Music, "repeatBarSlash", 1, {{0xE504, 0, 0}}, false},  // 188
    {Kind::Music, "repeat1Bar", 1, {{0xE500, 0, 0}}, false},  // 189
    {Kind::Music, "repeat2Bars", 1, {{0xE501, 0, 0}}, false},  // 190
    {Kind::Music, "ornamentShortTrill", 1, {{0xE56C, 0, 0}}, false},  // 191
    {Kind::Music, "ornamentMordent", 1, {{0xE56D, 0, 0}}, false},  // 192
    {Kind::Music, "ornamentTremblement", 1, {{0xE56E, 0, 0}}, false},  // 193
    {Kind::Music, "ornamentPrecompMordentRelease", 1, {{0xE5C5, 0, 0}}, false},  // 194
    {Kind::Music, "ornamentPrecompInvertedMordentUpperPrefix", 1, {{0xE5C7, 0, 0}}, false},  // 195
    {Kind::Music, "ornamentPrecompMordentUpperPrefix", 1, {{0xE5C6, 0, 0}}, false},  // 196
    {Kind::Music, "ornamentPrecompTrillWithMordent", 1, {{0xE5BD, 0, 0}}, false},  // 197
    {Kind::Music, "ornamentPrecompPortDeVoixMordent", 1, {{0xE5BC, 0, 0}}, false},  // 198
    {Kind::Music, "ornamentTremblementCouperin", 1, {{0xE589, 0, 0}}, false},  // 199
    {Kind::Music, "ornamentTrill", 1, {{0xE566, 0, 0}}, false},  // 200
    {Kind::Text, "tr", 2, {{0x0074, 0, 0}, {0x0072, 0, 0}}, true},  // 201
    {Kind::Music, "ornamentTurn", 1, {{0xE567, 0, 0}}, false},  // 202
    {Kind::Music, "ornamentTurnSlash", 1, {{0xE569, 0, 0}}, false},  // 203
    {Kind::Music, "ornamentTurnInverted", 1, {{0xE568, 0, 0}}, false},  // 204
    {Kind::Music, "ornamentTurnUpS", 1, {{0xE56B, 0, 0}}, false},  // 205
    {Kind::Music, "wiggleTrill", 1, {{0xEAA4, 0, 0}}, false},  // 206
    {Kind::Music, "wiggleGlissando", 1, {{0xEAAF, 0, 0}}, false},  // 207
    {Kind::Music, "wiggleArpeggiatoUp", 1, {{0xEAA9, 0, 0}}, false},  // 208
    {Kind::Music, "wiggleArpeggiatoUpArrow", 1, {{0xEAAD, 0, 0}}, false},  // 209
    {Kind::Music, "wiggleArpeggiatoDownArrow", 1, {{0xEAAE, 0, 0}}, false},  // 210
    {Kind::Music, "tremolo1", 1, {{0xE220, 0, 0}}, false},  // 211
    {Kind::Music, "tremolo2", 1, {{0xE221, 0, 0}}, false},  // 212
    {Kind::Music, "tremolo3", 1, {{0xE222, 0, 0}}, false},  // 213
    {Kind::Music, "tremolo4", 1, {{0xE223, 0, 0}}, false},  // 214
    {Kind::Music, "tremolo5", 1, {{0xE224, 0, 0}}, false},  // 215
    {Kind::Music, "ottava", 1, {{0xE510, 0, 0}}, false},  // 216
    {Kind::Music, "ottavaAlta", 1, {{0xE511, 0, 0}}, false},  // 217
    {Kind::Music, "ottavaBassaVb", 1, {{0xE51C, 0, 0}}, false},  // 218
    {Kind::Music, "quindicesima", 1, {{0xE514, 0, 0}}, false},  // 219
    {Kind::Music, "quindicesimaAlta", 1, {{0xE515, 0, 0}}, false},  // 220
    {Kind::Music, "quindicesimaBassaMb", 1, {{0xE51D, 0, 0}}, false},  // 221
    {Kind::Music, "breathMarkComma", 1, {{0xE4CE, 0, 0}}, false},  // 222
    {Kind::Music, "breathMarkTick", 1, {{0xE4CF, 0, 0}}, false},  // 223
    {Kind::Music, "caesuraSingleStroke", 1, {{0xE4D7, 0, 0}}, false},  // 224
    {Kind::Music, "caesura", 1, {{0xE4D1, 0, 0}}, false},  // 225
    {Kind::Music, "accdnCombLH2RanksEmpty dots 00", 1, {{0xE8C8, 0, 0}}, false},  // 226
    {Kind::Music, "accdnCombLH2RanksEmpty dots 01", 2, {{0xE8C8, 0, 0}, {0xE8CA, 329, 524}}, false},  // 227
    {Kind::Music, "accdnCombLH2RanksEmpty dots 10", 2, {{0xE8C8, 0, 0}, {0xE8CA, 329, 134}}, false},  // 228
    {Kind::Music, "accdnCombLH2RanksEmpty dots 11", 3, {{0xE8C8, 0, 0}, {0xE8CA, 329, 134}, {0xE8CA, 329, 524}}, false},  // 229
    {Kind::Music, "accdnCombRH3RanksEmpty dots 000", 1, {{0xE8C6, 0, 0}}, false},  // 230
    {Kind::Music, "accdnCombRH3RanksEmpty dots 001", 2, {{0xE8C6, 0, 0}, {0xE8CA, 329, 590}}, false},  // 231
    {Kind::Music, "accdnCombRH3RanksEmpty dots 100", 2, {{0xE8C6, 0, 0}, {0xE8CA, 329, 68}}, false},  // 232
    {Kind::Music, "accdnCombRH3RanksEmpty dots 101", 3, {{0xE8C6, 0, 0}, {0xE8CA, 329, 68}, {0xE8CA, 329, 590}}, false},  // 233
    {Kind::Music, "accdnCombRH3RanksEmpty dots 010", 2, {{0xE8C6, 0, 0}, {0xE8CA, 329, 329}}, false},  // 234
    {Kind::Music, "accdnCombRH3RanksEmpty dots 011", 3, {{0xE8C6, 0, 0}, {0xE8CA, 329, 329}, {0xE8CA, 329, 590}}, false},  // 235
    {Kind::Music, "accdnCombRH3RanksEmpty dots 110", 3, {{0xE8C6, 0, 0}, {0xE8CA, 329, 68}, {0xE8CA, 329, 329}}, false},  // 236
    {Kind::Music, "accdnCombRH3RanksEmpty dots 111", 4, {{0xE8C6, 0, 0}, {0xE8CA, 329, 68}, {0xE8CA, 329, 329}, {0xE8CA, 329, 590}}, false},  // 237
    {Kind::Music, "accdnCombRH3RanksEmpty dots 020", 3, {{0xE8C6, 0, 0}, {0xE8CA, 230, 329}, {0xE8CA, 428, 329}}, false},  // 238
    {Kind::Music, "accdnCombRH3RanksEmpty dots 021", 4, {{0xE8C6, 0, 0}, {0xE8CA, 230, 329}, {0xE8CA, 428, 329}, {0xE8CA, 329, 590}}, false},  // 239
    {Kind::Music, "accdnCombRH3RanksEmpty dots 120", 4, {{0xE8C6, 0, 0}, {0xE8CA, 329, 68}, {0xE8CA, 230, 329}, {0xE8CA, 428, 329}}, false},  // 240
    {Kind::Music, "accdnCombRH3RanksEmpty dots 121", 5, {{0xE8C6, 0, 0}, {0xE8CA, 329, 68}, {0xE8CA, 230, 329}, {0xE8CA, 428, 329}, {0xE8CA, 329, 590}}, false},  // 241
    {Kind::Music, "accdnCombRH3RanksEmpty dots 030", 4, {{0xE8C6, 0, 0}, {0xE8CA, 131, 329}, {0xE8CA, 329, 329}, {0xE8CA, 527, 329}}, false},  // 242
    {Kind::Music, "accdnCombRH3RanksEmpty dots 031", 5, {{0xE8C6, 0, 0}, {0xE8CA, 131, 329}, {0xE8CA, 329, 329}, {0xE8CA, 527, 329}, {0xE8CA, 329, 590}}, false},  // 243
    {Kind::Music, "accdnCombRH3RanksEmpty dots 130", 5, {{0xE8C6, 0, 0}, {0xE8CA, 329, 68}, {0xE8CA, 131, 329}, {0xE8CA, 329, 329}, {0xE8CA, 527, 329}}, false},  // 244
    {Kind::Music, "accdnCombRH3RanksEmpty dots 131", 6, {{0xE8C6, 0, 0}, {0xE8CA, 329, 68}, {0xE8CA, 131, 329}, {0xE8CA, 329, 329}, {0xE8CA, 527, 329}, {0xE8CA, 329, 590}}, false},  // 245
    {Kind::Text, "C", 1, {{0x0043, 0, 0}}, false},  // 246
    {Kind::Text, "X", 1, {{0x0058, 0, 0}}, false},  // 247
    {Kind::Text, "V", 1, {{0x0056, 0, 0}}, false},  // 248
    {Kind::Text, "I", 1, {{0x0049, 0, 0}}, false},  // 249
    {Kind::Music, "fingeringPLower", 1, {{0xED17, 0, 0}}, false},  // 250
    {Kind::Music, "fingeringILower", 1, {{0xED19, 0, 0}}, false},  // 251
    {Kind::Music, "fingeringMLower", 1, {{0xED1A, 0, 0}}, false},  // 252
    {Kind::Music, "fingeringALower", 1, {{0xED1B, 0, 0}}, false},  // 253
    {Kind::Music, "fingeringELower", 1, {{0xED1E, 0, 0}}, false},  // 254
    {Kind::Text, "d", 1, {{0x0064, 0, 0}}, true},  // 255
    {Kind::Text, "z", 1, {{0x007A, 0, 0}}, true},  // 256
    {Kind::Text, "r", 1, {{0x0072, 0, 0}}, true},  // 257
    {Kind::Text, "k", 1, {{0x006B, 0, 0}}, true},  // 258
    {Kind::Music, "brassScoop", 1, {{0xE5D0, 0, 0}}, false},  // 259
    {Kind::Music, "brassPlop", 1, {{0xE5E0, 0, 0}}, false},  // 260
    {Kind::Music, "brassDoitShort", 1, {{0xE5D4, 0, 0}}, false},  // 261
    {Kind::Music, "brassFallLipShort", 1, {{0xE5D7, 0, 0}}, false},  // 262
    {Kind::Music, "brassLiftShort", 1, {{0xE5D1, 0, 0}}, false},  // 263
    {Kind::Music, "brassFallRoughShort", 1, {{0xE5DD, 0, 0}}, false},  // 264
    {Kind::Music, "brassLiftSmoothShort", 1, {{0xE5EC, 0, 0}}, false},  // 265
    {Kind::Music, "brassFallSmoothShort", 1, {{0xE5DA, 0, 0}}, false},  // 266
    {Kind::Music, "brassLiftMedium", 1, {{0xE5D2, 0, 0}}, false},  // 267
    {Kind::Music, "brassFallRoughMedium", 1, {{0xE5DE, 0, 0}}, false},  // 268
    {Kind::Music, "brassDoitMedium", 1, {{0xE5D5, 0, 0}}, false},  // 269
    {Kind::Music, "brassFallSmoothMedium", 1, {{0xE5DB, 0, 0}}, false},  // 270
    {Kind::Music, "noteheadWholeSmall", 1, {{0xF468, 0, 0}}, false},  // 271
    {Kind::Music, "noteheadHalfSmall", 1, {{0xF469, 0, 0}}, false},  // 272
    {Kind::Music, "noteheadBlackSmall", 1, {{0xF46A, 0, 0}}, false},  // 273
    {Kind::Music, "accidentalSharpSmall", 1, {{0xF429, 0, 0}}, false},  // 274
    {Kind::Music, "accidentalFlatSmall", 1, {{0xF427, 0, 0}}, false},  // 275
    {Kind::Music, "accidentalNaturalSmall", 1, {{0xF428, 0, 0}}, false},  // 276
    {Kind::Music, "csymAccidentalDoubleSharpSmall", 1, {{0xF4DF, 0, 0}}, false},  // 277
    {Kind::Music, "csymAccidentalDoubleFlatSmall", 1, {{0xF4E0, 0, 0}}, false},  // 278
    {Kind::Music, "ornamentZigZagLineNoRightEnd", 1, {{0xE59D, 0, 0}}, false},  // 279
    {Kind::Music, "noteheadParenthesis", 1, {{0xE0CE, 0, 0}}, false},  // 280
    {Kind::Music, "keyboardPedalToe1", 1, {{0xE664, 0, 0}}, false},  // 281
    {Kind::Music, "keyboardPedalHeel1", 1, {{0xE661, 0, 0}}, false},  // 282
    {Kind::Music, "organGermanTie", 1, {{0xEE1B, 0, 0}}, false},  // 283
    {Kind::Music, "keyboardPedalToeToHeel", 1, {{0xE675, 0, 0}}, false},  // 284
    {Kind::Music, "keyboardPedalHeelToToe", 1, {{0xE674, 0, 0}}, false},  // 285
    {Kind::Music, "repeatDots", 1, {{0xE043, 0, 0}}, false},  // 286
    {Kind::Music, "repeatDot x3", 3, {{0xE044, 0, 368}, {0xE044, 0, 618}, {0xE044, 0, 868}}, false},  // 287
    {Kind::Music, "repeatDot x4", 4, {{0xE044, 0, 368}, {0xE044, 0, 618}, {0xE044, 0, 868}, {0xE044, 0, 1118}}, false},  // 288
    {Kind::Music, "windClosedHole", 1, {{0xE5F4, 0, 0}}, false},  // 289
    {Kind::Music, "windHalfClosedHole1", 1, {{0xE5F6, 0, 0}}, false},  // 290
    {Kind::Music, "windOpenHole", 1, {{0xE5F9, 0, 0}}, false},  // 291
    {Kind::Music, "stringsThumbPosition", 1, {{0xE624, 0, 0}}, false},  // 292
    {Kind::Music, "stringsThumbPositionTurned", 1, {{0xE625, 0, 0}}, false},  // 293
    {Kind::Music, "pluckedSnapPizzicatoAbove", 1, {{0xE631, 0, 0}}, false},  // 294
    {Kind::Music, "pluckedSnapPizzicatoBelow", 1, {{0xE630, 0, 0}}, false},  // 295
    {Kind::Music, "guitarStrumUp", 1, {{0xE846, 0, 0}}, false},  // 296
    {Kind::Music, "guitarStrumDown", 1, {{0xE847, 0, 0}}, false},  // 297
    {Kind::Music, "stringsDownBowTurned", 1, {{0xE611, 0, 0}}, false},  // 298
    {Kind::Music, "stringsUpBowTurned", 1, {{0xE613, 0, 0}}, false},  // 299
    {Kind::Music, "analyticsHauptrhythmus", 1, {{0xE86B, 0, 0}}, false},  // 300
    {Kind::Music, "analyticsHauptstimme", 1, {{0xE860, 0, 0}}, false},  // 301
    {Kind::Music, "analyticsNebenstimme", 1, {{0xE861, 0, 0}}, false},  // 302
    {Kind::Music, "analyticsEndStimme", 1, {{0xE863, 0, 0}}, false},  // 303
    {Kind::Music, "noteheadPlusBlack", 1, {{0xE0AF, 0, 0}}, false},  // 304
    {Kind::Music, "csymMajorSeventh", 1, {{0xE873, 0, 0}}, false},  // 305
    {Kind::Music, "csymDiminished", 1, {{0xE870, 0, 0}}, false},  // 306
    {Kind::Music, "csymHalfDiminished", 1, {{0xE871, 0, 0}}, false},  // 307
    {Kind::None, "", 0, {}, false},  // 308
    {Kind::Music, "noteheadDiamondOpen", 1, {{0xE0FC, 0, 0}}, false},  // 309
    {Kind::Music, "noteheadDiamondWhiteWide", 1, {{0xE0DE, 0, 0}}, false},  // 310
};

const char* const kNames[kSymbolCount] = {
    "UNNAMED",
    "noteheadlunga", "noteheadbrevis", "noteheadbrevismodern1", "noteheadbrevismodern2", "noteheadwhole",
    "noteheadhalf", "noteheadquarter", "noteheadx", "noteheadxcirc", "noteheadxx", "noteheadxxcirc",
    "noteheaddiamond", "noteheadfilleddiamond", "noteheadslashwhole", "noteheadslashhalf", "noteheadslash",
    "noteheadfilledtriangle", "noteheadtriangle", "noteheadfilledsquare", "noteheadsquare", "noteheadgregor",
    "noteheadgregorwhite", "clusterheadtop", "clusterheadmid", "clusterheadbottom", "clusterwhiteheadtop",
    "clusterwhiteheadmid", "clusterwhiteheadbottom", "restdblwhole", "restwhole", "resthalf", "restquarter",
    "rest8th", "rest16th", "rest32th", "rest64th", "rest128th", "accsharp", "accflat", "accnatural",
    "accdblsharp", "accdblflat", "accsharp_parenthesis", "accflat_parenthesis", "accnatural_parenthesis",
    "accdblsharp_parenthesis", "accdblflat_parenthesis", "accsharpquarter", "accflatquarter",
    "accsharp3quarter", "accflat3quarter", "accsharpquarter_parenthesis", "accflatquarter_parenthesis",
    "accsharp3quarter_parenthesis", "accflat3quarter_parenthesis", "clefg", "cleff", "clefc", "clefDigit8",
    "clefDigit15", "clefg8up", "clefg8down", "cleff8up", "cleff8down", "clefdrums", "clefdrums2", "cleftab",
    "clefsteyr", "flag8up", "flag16up", "flag32up", "flag64up", "flag128up", "flag8down", "flag16down",
    "flag32down", "flag64down", "flag128down", "measurenum0", "measurenum1", "measurenum2", "measurenum3",
    "measurenum4", "measurenum5", "measurenum6", "measurenum7", "measurenum8", "measurenum9", "measureC",
    "measureCvert", "measureCdblvert", "measureplus", "smallitalic0", "smallitalic1", "smallitalic2",
    "smallitalic3", "smallitalic4", "smallitalic5", "smallitalic6", "smallitalic7", "smallitalic8",
    "smallitalic9", "smallitaliccolon", "small0", "small1", "small2", "small3", "small4", "small5", "small6",
    "small7", "small8", "small9", "smallbow2down", "smallbow3down", "circled0", "circled1", "circled2",
    "circled3", "circled4", "circled5", "circled6", "circled7", "circled8", "circled9", "pedal", "pedalP",
    "pedalEnd", "notelines", "systemseparator", "swingrhythm", "dynmf", "dynf", "dynff", "dynfff", "dynffff",
    "dynmp", "dynp", "dynpp", "dynppp", "dynpppp", "dynfz", "dynsf", "dynsfz", "dynsffz", "dynfp", "dynsfp",
    "dynsfpp", "dynffz", "dynrfz", "dynrffz", "augmentationdot", "flagup", "flagdown", "staccato", "upbow",
    "downbow", "flageolett", "closedplus", "openedcircle", "tenuto", "accent", "spiccatoUp", "spiccatoDown",
    "staccatissimoUp", "staccatissimoDown", "marcatoUp", "marcatoDown", "staccatomarcatoUp",
    "staccatomarcatoDown", "tenutoStaccUp", "tenutoStaccDown", "accentStaccUp", "accentStaccDown",
    "accentTenutoUp", "accentTenutoDown", "fermataUp", "fermataDown", "shortfermataUp", "shortfermataDown",
    "longfermataUp", "longfermataDown", "lettersDC", "lettersDS", "coda", "segno", "codaSerpent",
    "repeatslash", "repeatmark", "repeatdoublemark", "trill2", "trill2vert", "trill3", "downlinetrill3",
    "downbowtrill3", "upbowtrill3", "trill3upbow", "trill4vert2", "trill4vert3", "tr", "trsimple", "turn",
    "turnslash", "invturn", "invturnslash", "trillwave", "glisswave", "arpwave", "arpwaveUp", "arpwaveDown",
    "tremolo1", "tremolo2", "tremolo3", "tremolo4", "tremolo5", "ottava8", "ottava8va", "ottava8vb",
    "ottava15", "ottava15ma", "ottava15mb", "breathmark", "breathslash", "breathline", "caesura",
    "accordeonregister00", "accordeonregister01", "accordeonregister10", "accordeonregister11",
    "accordeonregister000", "accordeonregister001", "accordeonregister100", "accordeonregister101",
    "accordeonregister010", "accordeonregister011", "accordeonregister110", "accordeonregister111",
    "accordeonregister020", "accordeonregister021", "accordeonregister120", "accordeonregister121",
    "accordeonregister030", "accordeonregister031", "accordeonregister130", "accordeonregister131", "romanC",
    "romanX", "romanV", "romanI", "fingerp", "fingeri", "fingerm", "fingera", "fingere", "fingerd", "fingerz",
    "fingerr", "fingerk", "bendpreup", "bendpredown", "bendpostup", "bendpostdown", "slidepreup",
    "slidepredown", "slidepostup", "slidepostdown", "glisspreup", "glisspredown", "glisspostup",
    "glisspostdown", "smallnoteheadwhole", "smallnoteheadhalf", "smallnoteheadquarter", "smallaccsharp",
    "smallaccflat", "smallaccnatural", "smallaccdblsharp", "smallaccdblflat", "trillatom",
    "headparenthesispair", "organpedaltip", "organpedalback", "organpedalslur", "organpedaltb",
    "organpedalbt", "repdots2", "repdots3", "repdots4", "holeclosed", "holehalfopen", "holeopen", "thumb",
    "thumbup", "bartokpizz", "bartokpizzup", "beatup", "beatdown", "bowdown", "bowup", "hurni", "haupt",
    "neben", "hnend", "noteheadplus", "chordtriangle", "chordcircle", "chordslashcircle", "chordminus",
    "noteheadflageolett", "noteheadflageolettbold",
};

} // namespace

const std::array<std::string, kSymbolCount>& SymbolNames()
{
    static const std::array<std::string, kSymbolCount> names = [] {
        std::array<std::string, kSymbolCount> n;
        for (int i = 0; i < kSymbolCount; ++i)
            n[i] = kNames[i];
        return n;
    }();
    return names;
}

const SymbolGlyph& GetSymbolGlyph(int number)
{
    static const SymbolGlyph kNone;
    if (number < 1 || number >= kSymbolCount)
        return kNone;
    return kGlyphs[number - 1];
}
