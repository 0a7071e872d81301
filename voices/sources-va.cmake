# A staff's music font by note size, and cross-staff offsets of staff objects.
target_sources(tavrin_voices PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/StaffFontOfStaff.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StaffObjectCross.cpp)
# Additions bound to a chord's heads.
target_sources(tavrin_voices PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SONoteHeadAdditions.cpp)
# Springs by the distance table's names and the staff's visibility in a system.
target_sources(tavrin_voices PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EventSpacing.cpp)
# A staff bar's attachments cleared by kind, placed and scaled; its volta piece.
target_sources(tavrin_voices PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/StaffBarUpkeep.cpp)
# A volta piece drawn over its staff and dragged up or down.
target_sources(tavrin_voices PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/VoltaShapeDraw.cpp)
# Spans across system lines, laid out and drawn by bar.
target_sources(tavrin_voices PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/VoiceSpanList.cpp)
# Open ties, ties across system lines, their layout, drawing and click.
target_sources(tavrin_voices PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/VoiceTieParts.cpp)
# Heads added, moved, merged and set from chords or keys; the keys a click on a chord plays.
target_sources(tavrin_voices PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SONoteHeadEditing.cpp)
# A note event's glissando line and its lyric lines' reach.
target_sources(tavrin_voices PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/NoteEventGlissando.cpp)
# The staff's aids put at a chord: names, key numbers, counting, colours, chord symbols.
target_sources(tavrin_voices PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SONoteDecorations.cpp)
