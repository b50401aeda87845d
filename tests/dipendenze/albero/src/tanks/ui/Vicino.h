#pragma once
#include "../Postura.h"
