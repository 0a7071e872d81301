# Layers.cmake: the layers of the program, from the bottom, and the includes
# that still point upward (docs/architecture.md, "Layers"). Read by
# cmake/LayerCheck.cmake, which the build and CTest run over every folder.
#
# A folder may include headers of its own folder and of folders in lower
# layers only; folders in one layer do not include one another. Tests (tests/)
# and fuzz programs (fuzz/) are left out: each links only what its folder's
# test program links, and the linker enforces that.

# One layer per line, lowest first; a layer lists folders separated by commas.
set(TAVRIN_LAYERS
  "platform"
  "platform/gui,core"
  "midi,zok2oxel,layout/xdc,interchange"
  # -- the model: one library group, its folders as modules in this order
  "text"
  "notation"
  "voices"
  "document"
  "layout"
  "files"
  "interchange/musicxml"
  "commands"
  # -- above the model
  "interchange/capella,midi/piece,diagnostics"
  "Lib"
  "dialogs"
  "tools"
  "mainwindow"
  # -- the benchmarks run the program with its main window
  "bench"
  # -- the test support, above what it tests, and the test programs' main()
  "testing"
  "cmake"
)

# Upward includes inside the model, counted: "from to count". The count is an
# upper bound: a change that adds an upward include fails the check; one that
# removes some lowers the count here. A new pair is never added.
set(TAVRIN_UPWARD_INCLUDES
  "text notation 9"
  "text voices 7"
  "text document 13"
  "notation voices 73"
  "notation document 27"
  "voices document 136"
  "files interchange/musicxml 2"
)
