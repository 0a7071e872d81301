-- instruments.lua: the instrument definitions of the score wizard and the staff dialogs.
-- Fields of an instrument line, separated by '|': marker | key | (free) | clef | General-MIDI program
-- counted from 1 (0: percussion channel) | transposition in semitones (written to sounding) |
-- lowest | highest note (German names, c1 = middle C) | (free) | staves | lines |
-- German name | abbreviation | English | abbreviation | Dutch | abbreviation | Danish | abbreviation.
-- A name part in braces is the name of a group of such staves.

version = 5

groups = {
  { "woodwinds", "Woodwinds", "Holzbläser", "Houtblazers", "Træblæsere" },
  { "brass", "Brass", "Blechbläser", "Koperblazers", "Messingblæsere" },
  { "percussion", "Percussion", "Schlagwerk", "Slagwerk", "Slagtøj" },
  { "keyboards", "Keyboards", "Tasteninstrumente", "Toetsinstrumenten", "Tangentinstrumenter" },
  { "plucked", "Plucked strings", "Zupfinstrumente", "Tokkelinstrumenten", "Knipsinstrumenter" },
  { "strings", "Strings", "Streicher", "Strijkers", "Strygere" },
  { "voices", "Voices", "Stimmen", "Stemmen", "Stemmer" },
}

list = [[
- favourites of a new installation
:favorites
=|Fl||G|74|0|c1|c4||1|5|Flöte {Flöten}|Fl.|Flute {Flutes}|Fl.|Fluit {Fluiten}|Fl.|Fløjte {Fløjter}|Fl.
=|Ob||G|69|0|b|a3||1|5|Oboe {Oboen}|Ob.|Oboe {Oboes}|Ob.|Hobo {Hobo's}|Hb.|Obo {Oboer}|Ob.
=|Cl||G|72|-2|d|b3||1|5|Klarinette in B {Klarinetten}|Klar.|Clarinet in Bb {Clarinets}|Cl.|Klarinet in Bes {Klarinetten}|Kl.|Klarinet i Bb {Klarinetter}|Kl.
=|Fg||F|71|0|B1|eb2||1|5|Fagott {Fagotte}|Fg.|Bassoon {Bassoons}|Bsn.|Fagot {Fagotten}|Fg.|Fagot {Fagotter}|Fg.
=|Hn||G|61|-7|B1|f2||1|5|Horn in F {Hörner}|Hn.|Horn in F {Horns}|Hn.|Hoorn in F {Hoorns}|Hn.|Horn i F {Horn}|Hn.
=|Trp||G|57|-2|e|d3||1|5|Trompete in B {Trompeten}|Trp.|Trumpet in Bb {Trumpets}|Tpt.|Trompet in Bes {Trompetten}|Tr.|Trompet i Bb {Trompeter}|Tr.
=|Pos||F|58|0|E|f2||1|5|Posaune {Posaunen}|Pos.|Trombone {Trombones}|Tbn.|Trombone {Trombones}|Tb.|Basun {Basuner}|Bs.
=|Pno||G|1|0|A2|c5||2|5|Klavier|Klav.|Piano|Pno.|Piano|Pno.|Klaver|Kl.
=|Git||G-8|25|-12|E|b2||1|5|Gitarre|Git.|Guitar|Gtr.|Gitaar|Git.|Guitar|Guit.
=|Vl||G|41|0|g|c4||1|5|Violine {Violinen}|Vl.|Violin {Violins}|Vln.|Viool {Violen}|Vl.|Violin {Violiner}|Vl.
=|Va||A|42|0|c|e3||1|5|Viola {Violen}|Va.|Viola {Violas}|Vla.|Altviool {Altviolen}|Alt.|Bratsch {Bratscher}|Br.
=|Vc||F|43|0|C|a2||1|5|Violoncello {Violoncelli}|Vc.|Cello {Cellos}|Vc.|Cello {Cello's}|Vc.|Cello {Celloer}|Vc.
=|Kb||F-8|44|-12|E1|g1||1|5|Kontrabass {Kontrabässe}|Kb.|Double Bass {Double Basses}|D.B.|Contrabas {Contrabassen}|Cb.|Kontrabas {Kontrabasser}|Kb.
=|S||G|53|0|c1|c3||1|5|Sopran|S.|Soprano|S.|Sopraan|S.|Sopran|S.
=|A||G|53|0|f|f2||1|5|Alt|A.|Alto|A.|Alt|A.|Alt|A.
=|T||G-8|53|-12|c|c2||1|5|Tenor|T.|Tenor|T.|Tenor|T.|Tenor|T.
=|B||F|53|0|E|e1||1|5|Bass|B.|Bass|B.|Bas|B.|Bas|B.

:woodwinds
=|Picc||G|73|12|d1|c5||1|5|Piccoloflöte|Picc.|Piccolo|Picc.|Piccolo|Picc.|Piccolofløjte|Picc.
=|Fl||G|74|0|c1|c4||1|5|Flöte {Flöten}|Fl.|Flute {Flutes}|Fl.|Fluit {Fluiten}|Fl.|Fløjte {Fløjter}|Fl.
=|AFl||G|74|-5|g|g3||1|5|Altflöte|A.-Fl.|Alto Flute|A. Fl.|Altfluit|A.-Fl.|Altfløjte|A.-Fl.
=|Rec||G|75|12|c2|d4||1|5|Sopranblockflöte|S.-Bfl.|Soprano Recorder|S. Rec.|Sopraanblokfluit|S.-Bfl.|Sopranblokfløjte|S.-Bfl.
=|ARec||G|75|0|f1|g3||1|5|Altblockflöte|A.-Bfl.|Alto Recorder|A. Rec.|Altblokfluit|A.-Bfl.|Altblokfløjte|A.-Bfl.
=|Ob||G|69|0|b|a3||1|5|Oboe {Oboen}|Ob.|Oboe {Oboes}|Ob.|Hobo {Hobo's}|Hb.|Obo {Oboer}|Ob.
=|EH||G|70|-7|e|c3||1|5|Englischhorn|E.H.|English Horn|E.H.|Engelse hoorn|E.H.|Engelskhorn|E.H.
=|Cl||G|72|-2|d|b3||1|5|Klarinette in B {Klarinetten}|Klar.|Clarinet in Bb {Clarinets}|Cl.|Klarinet in Bes {Klarinetten}|Kl.|Klarinet i Bb {Klarinetter}|Kl.
=|ClA||G|72|-3|c#|a3||1|5|Klarinette in A|Klar.|Clarinet in A|Cl.|Klarinet in A|Kl.|Klarinet i A|Kl.
=|BCl||G|72|-14|D|f2||1|5|Bassklarinette|B.-Klar.|Bass Clarinet|B. Cl.|Basklarinet|B.-Kl.|Basklarinet|B.-Kl.
=|Fg||F|71|0|B1|eb2||1|5|Fagott {Fagotte}|Fg.|Bassoon {Bassoons}|Bsn.|Fagot {Fagotten}|Fg.|Fagot {Fagotter}|Fg.
=|KFg||F|71|-12|B2|f1||1|5|Kontrafagott|Kfg.|Contrabassoon|Cbsn.|Contrafagot|Cfg.|Kontrafagot|Kfg.
=|SSax||G|65|-2|g#|eb3||1|5|Sopransaxophon|S.-Sax.|Soprano Saxophone|S. Sax.|Sopraansaxofoon|S.-Sax.|Sopransaxofon|S.-Sax.
=|ASax||G|66|-9|c#|a2||1|5|Altsaxophon|A.-Sax.|Alto Saxophone|A. Sax.|Altsaxofoon|A.-Sax.|Altsaxofon|A.-Sax.
=|TSax||G|67|-14|G#|e2||1|5|Tenorsaxophon|T.-Sax.|Tenor Saxophone|T. Sax.|Tenorsaxofoon|T.-Sax.|Tenorsaxofon|T.-Sax.
=|BSax||G|68|-21|C#|a1||1|5|Baritonsaxophon|Bar.-Sax.|Baritone Saxophone|Bar. Sax.|Baritonsaxofoon|Bar.-Sax.|Barytonsaxofon|Bar.-Sax.

:brass
=|Hn||G|61|-7|B1|f2||1|5|Horn in F {Hörner}|Hn.|Horn in F {Horns}|Hn.|Hoorn in F {Hoorns}|Hn.|Horn i F {Horn}|Hn.
=|Trp||G|57|-2|e|d3||1|5|Trompete in B {Trompeten}|Trp.|Trumpet in Bb {Trumpets}|Tpt.|Trompet in Bes {Trompetten}|Tr.|Trompet i Bb {Trompeter}|Tr.
=|TrpC||G|57|0|f#|d3||1|5|Trompete in C|Trp.|Trumpet in C|Tpt.|Trompet in C|Tr.|Trompet i C|Tr.
=|Flh||G|57|-2|e|b2||1|5|Flügelhorn|Flgh.|Flugelhorn|Flgh.|Bugel|Bgl.|Flygelhorn|Flh.
=|Pos||F|58|0|E|f2||1|5|Posaune {Posaunen}|Pos.|Trombone {Trombones}|Tbn.|Trombone {Trombones}|Tb.|Basun {Basuner}|Bs.
=|BPos||F|58|0|B1|c2||1|5|Bassposaune|B.-Pos.|Bass Trombone|B. Tbn.|Bastrombone|B.-Tb.|Basbasun|B.-Bs.
=|Euph||F|59|0|B1|b1||1|5|Euphonium|Euph.|Euphonium|Euph.|Euphonium|Euph.|Eufonium|Euf.
=|Tb||F|59|0|D1|f1||1|5|Tuba|Tb.|Tuba|Tba.|Tuba|Tb.|Tuba|Tb.

:percussion
=|Pk||F|48|0|D|c1||1|5|Pauken|Pk.|Timpani|Timp.|Pauken|Pk.|Pauker|Pk.
=|Drs||N|0|0||||1|5|Schlagzeug|Schlzg.|Drum Set|D. S.|Drumstel|Dr.|Trommesæt|Tr.
=|SD||P|0|0||||1|1|Kleine Trommel|Kl. Tr.|Snare Drum|S. D.|Kleine trom|Kl. Tr.|Lilletromme|Lt.
=|BD||P|0|0||||1|1|Große Trommel|Gr. Tr.|Bass Drum|B. D.|Grote trom|Gr. Tr.|Stortromme|St.
=|Glsp||G|10|24|g1|c5||1|5|Glockenspiel|Glsp.|Glockenspiel|Glk.|Klokkenspel|Klksp.|Klokkespil|Klsp.
=|Xyl||G|14|12|f|c5||1|5|Xylophon|Xyl.|Xylophone|Xyl.|Xylofoon|Xyl.|Xylofon|Xyl.
=|Vib||G|12|0|f|f3||1|5|Vibraphon|Vib.|Vibraphone|Vib.|Vibrafoon|Vib.|Vibrafon|Vib.
=|Mar||G|13|0|C|c4||2|5|Marimba|Mar.|Marimba|Mar.|Marimba|Mar.|Marimba|Mar.

:keyboards
=|Pno||G|1|0|A2|c5||2|5|Klavier|Klav.|Piano|Pno.|Piano|Pno.|Klaver|Kl.
=|PnoL||F|1|0|A2|c5||1|5|Klavier (linke Hand)|Klav.|Piano (left hand)|Pno.|Piano (linkerhand)|Pno.|Klaver (venstre hånd)|Kl.
=|Cemb||G|7|0|F1|f3||2|5|Cembalo|Cemb.|Harpsichord|Hpd.|Klavecimbel|Klav.|Cembalo|Cemb.
=|Org||G|20|0|C|c4||2|5|Orgel|Org.|Organ|Org.|Orgel|Org.|Orgel|Org.
=|Cel||G|9|12|c|c4||2|5|Celesta|Cel.|Celesta|Cel.|Celesta|Cel.|Celeste|Cel.
=|Akk||G|22|0|E|c4||2|5|Akkordeon|Akk.|Accordion|Acc.|Accordeon|Acc.|Harmonika|Harm.

:plucked
=|Git||G-8|25|-12|E|b2||1|5|Gitarre|Git.|Guitar|Gtr.|Gitaar|Git.|Guitar|Guit.
=|GitTab||TAB|25|-12|E|b2||1|6|Gitarre (Tabulatur)|Git.|Guitar (Tablature)|Gtr.|Gitaar (tabulatuur)|Git.|Guitar (tabulatur)|Guit.
=|EGit||G-8|28|-12|E|e3||1|5|E-Gitarre|E-Git.|Electric Guitar|El. Gtr.|Elektrische gitaar|E-Git.|Elguitar|El-Guit.
=|EB||F-8|34|-12|E1|g1||1|5|E-Bass|E-B.|Electric Bass|El. B.|Basgitaar|B.-Git.|Elbas|El-B.
=|BTab||TAB|34|-12|E1|g1||1|4|E-Bass (Tabulatur)|E-B.|Bass (Tablature)|B.|Basgitaar (tabulatuur)|B.-Git.|Elbas (tabulatur)|El-B.
=|Hrf||G|47|0|C1|g#4||2|5|Harfe|Hrf.|Harp|Hp.|Harp|Hp.|Harpe|Hp.
=|Mand||G|26|0|g|a3||1|5|Mandoline|Mand.|Mandolin|Mdn.|Mandoline|Mand.|Mandolin|Mand.

:strings
=|Vl||G|41|0|g|c4||1|5|Violine {Violinen}|Vl.|Violin {Violins}|Vln.|Viool {Violen}|Vl.|Violin {Violiner}|Vl.
=|Va||A|42|0|c|e3||1|5|Viola {Violen}|Va.|Viola {Violas}|Vla.|Altviool {Altviolen}|Alt.|Bratsch {Bratscher}|Br.
=|Vc||F|43|0|C|a2||1|5|Violoncello {Violoncelli}|Vc.|Cello {Cellos}|Vc.|Cello {Cello's}|Vc.|Cello {Celloer}|Vc.
=|Kb||F-8|44|-12|E1|g1||1|5|Kontrabass {Kontrabässe}|Kb.|Double Bass {Double Basses}|D.B.|Contrabas {Contrabassen}|Cb.|Kontrabas {Kontrabasser}|Kb.
=|Str||G|49|0|C|c4||1|5|Streicher|Str.|Strings|Str.|Strijkers|Str.|Strygere|Str.

:voices
=|S||G|53|0|c1|c3||1|5|Sopran|S.|Soprano|S.|Sopraan|S.|Sopran|S.
=|Mz||G|53|0|a|a2||1|5|Mezzosopran|Mz.|Mezzo-soprano|Mz.|Mezzosopraan|Mz.|Mezzosopran|Mz.
=|A||G|53|0|f|f2||1|5|Alt|A.|Alto|A.|Alt|A.|Alt|A.
=|T||G-8|53|-12|c|c2||1|5|Tenor|T.|Tenor|T.|Tenor|T.|Tenor|T.
=|Bar||F|53|0|G|g1||1|5|Bariton|Bar.|Baritone|Bar.|Bariton|Bar.|Baryton|Bar.
=|B||F|53|0|E|e1||1|5|Bass|B.|Bass|B.|Bas|B.|Bas|B.
=|V||G|54|0|c1|c3||1|5|Singstimme|Gs.|Voice|V.|Zangstem|Z.|Stemme|St.
]]
