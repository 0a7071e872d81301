-- TransformMenu.lua: turns a menu file into the menu-definition text the
-- program builds its main menu from. The program sets the global `mfile` to
-- the menu file's path; the script returns the definition text.
--
-- A menu file defines the table `Menu`: a list of menus. A menu is a table
-- { English title, German title, entries... }; an entry is "-" (a separator),
-- a menu, or a command { English label, German label, cmd = "Name" } with an
-- optional key = "shortcut text". An empty German label means the English one
-- serves in every language.

Menu = nil
dofile(mfile)
if type(Menu) ~= "table" then
  error("the menu file defines no table Menu: " .. tostring(mfile))
end

local lines = {}
local function add(line)
  lines[#lines + 1] = line
end

-- Labels must not break the line grammar: no line ends, no "->" inside.
local function clean(text, where)
  if type(text) ~= "string" then
    error("a label is missing in " .. where)
  end
  if text:find("[\r\n]") or text:find("->", 1, true) then
    error("the label '" .. text .. "' cannot stand in a menu line")
  end
  return text
end

local function label(entry, where)
  local english = clean(entry[1], where)
  local german = entry[2]
  if german == nil or german == "" or german == english then
    return english
  end
  return english .. ";" .. clean(german, where)
end

local function isMenu(entry)
  return type(entry) == "table" and type(entry[3]) ~= "nil" and entry.cmd == nil
end

local emit
emit = function(entries, where)
  for i, entry in ipairs(entries) do
    if entry == "-" then
      add("-")
    elseif type(entry) ~= "table" then
      error("entry " .. i .. " of " .. where .. " is neither a table nor \"-\"")
    elseif isMenu(entry) then
      local title = label(entry, where)
      add("<")
      add(title)
      local children = {}
      for j = 3, #entry do
        children[#children + 1] = entry[j]
      end
      emit(children, title)
      add(">")
    else
      local line = label(entry, where)
      if entry.key then
        line = line .. "\\t" .. clean(entry.key, where)
      end
      if entry.cmd then
        line = line .. " -> " .. clean(entry.cmd, where)
      end
      add(line)
    end
  end
end

emit(Menu, "the menu bar")
add(">")
return table.concat(lines, "\n") .. "\n"
