// NoteValuePictures.h: the pictures of the note values (whole to
// 128th note, plain and dotted) that note-value lists, popups and choosers
// show, drawn from the music font. Picture n of "notenwert<n>" is the value
// 2^n: 0 the whole note, 1 the half, ... 7 the 128th; "notenwertP<n>" is the
// same value dotted.
#pragma once

#include <QImage>

#include <string>

inline constexpr int kNoteValuePictureCount = 8;
inline constexpr int kNoteValuePictureWidth = 26;
inline constexpr int kNoteValuePictureHeight = 34;

// The picture of a note value (clamped to 0 .. 7), black on transparent.
QImage DrawNoteValuePicture(int value, bool dotted);
// Whether a picture name's stem ("notenwert3", "notenwertP2") names a note
// value picture, and which.
bool ParseNoteValuePictureName(const std::string& stem, int& value, bool& dotted);
