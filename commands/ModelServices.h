// ModelServices.h: the one installer of everything the model asks of the libraries above it.
#pragma once

// Installs the layout (formatting, painting, clicks and shapes), the native file,
// Oxel and MusicXML text, the undo history and the commands the document's own
// edits are made of. The program calls it at
// start, as do the benchmarks, the picture programs and the fuzz targets; the
// test programs get it from their test state. Without it the model's hooks
// lay out, paint and read and write nothing and refuse undo.
void InstallModelServices();
