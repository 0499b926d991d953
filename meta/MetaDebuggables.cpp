/*
 * Builds the module description anew on each call, with one type listed.
 */
#include "meta/MetaDebuggables.h"

#include "meta/AdsManager.h"

DebuggableModule MetaDebuggables() { return {"meta", {DebuggableTypeOf<AdsManager>()}}; }
