#pragma once
// The controls the game's windows are made of, one family a header.
#include "platform/ui/Control.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Lists.h"
#include "platform/ui/StdCtrls.h"
