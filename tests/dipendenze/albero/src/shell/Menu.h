#pragma once
#include "base/ui/Finestra.h"
#include "tanks/Postura.h"
