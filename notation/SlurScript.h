// SlurScript.h: the optional Lua construction of slur curves that a document may name.
#pragma once

#include "notation/SlurCurve.h"

#include <string>

struct SlurScriptResult
{
    SlurPoints points;
    std::string message;   // what the script says, as text markup; empty when it says nothing
};

// Loads the script a document names (its path, else relative to the data
// folder). It runs restricted: no files, no programs, no further code loading,
// whatever the document's author wrote. False when no file was found or it did
// not compile (the error is kept in SlurScriptError()).
bool LoadSlurConstructionScript(const std::string& path, const std::string& dataFolder);
bool SlurScriptLoaded();
const std::string& SlurScriptError();
// Runs the loaded script for one slur; on a run error the script is closed
// and false is answered (later slurs use the built-in curve).
bool RunSlurScript(const SlurCurveInput& in, int variant, int theta, SlurScriptResult& result);
