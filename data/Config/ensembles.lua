-- ensembles.lua: the ensembles offered for new pieces.
-- A table with a field group is a group of the list; any other table is one ensemble:
-- { name, staff grouping (as after "Set grouping"), instrument keys of instruments.lua }.
-- A key with a leading '-' asks for a small staff.

Besetzungen = {
  group = "Ensembles",
  { group = "Orchestra",
    { "Symphony orchestra", "1-4,5-8,9-9,10-14,1=4,5=8,10=14", "Fl,Ob,Cl,Fg,Hn,Trp,Pos,Tb,Pk,Vl,Vl,Va,Vc,Kb" },
    { "Chamber orchestra", "1-4,5-6,7-11,1=4,5=6,7=11", "Fl,Ob,Cl,Fg,Hn,Trp,Vl,Vl,Va,Vc,Kb" },
    { "String orchestra", "1-5,1=5", "Vl,Vl,Va,Vc,Kb" },
  },
  { group = "Chamber music",
    { "String quartet", "1-4,1=4", "Vl,Vl,Va,Vc" },
    { "Piano trio", "1-2,3-4,3~4", "Vl,Vc,Pno,PnoL" },
    { "Wind quintet", "1-5,1=5", "Fl,Ob,Cl,Hn,Fg" },
    { "Brass quintet", "1-5,1=5", "Trp,Trp,Hn,Pos,Tb" },
    { "Violin and piano", "1-1,2-3,2~3", "Vl,Pno,PnoL" },
  },
  { group = "Voices",
    { "Mixed choir SATB", "1-4,1=4", "S,A,T,B" },
    { "Choir and piano", "1-4,5-6,1=4,5~6", "S,A,T,B,Pno,PnoL" },
    { "Voice and piano", "1-1,2-3,2~3", "V,Pno,PnoL" },
    { "Voice and guitar", "1-1,2-2", "V,Git" },
  },
  { group = "Band",
    { "Rock band", "1-1,2-2,3-3,4-4", "EGit,EGit,EB,Drs" },
    { "Jazz combo", "1-1,2-2,3-4,5-5,6-6,3~4", "Trp,TSax,Pno,PnoL,EB,Drs" },
  },
  { "Piano", "1-2,1~2", "Pno,PnoL" },
  { "Guitar", "-", "Git" },
}
