// XMLElementScope.cpp: an element added and entered for one block.
#include "interchange/XMLElementScope.h"

#include "interchange/XMLDocument.h"

XMLElementScope::XMLElementScope(XMLDocument& document, std::string_view name, bool enter)
    : _document(document)
{
    if (_document.AddElement(name, {}, 0) && enter)
        _entered = _document.EnterElement();
}

XMLElementScope::~XMLElementScope()
{
    if (_entered)
        _document.LeaveElement();
}

