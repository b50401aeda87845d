/*
 * Declares one empty struct and passes on the base header.
 */
#pragma once
#include "base/Base.h"
struct Finestra
{
};
