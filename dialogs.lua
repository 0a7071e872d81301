-- dialogs.lua 
dialogpositions = { 
 DlgMidiExport={306,325,375,222},
} 
