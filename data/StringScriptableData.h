#pragma once

#include <string>

#include "data/ScriptableData.h"

// A text data asset.
class StringScriptableData : public ScriptableData<std::string> {};
