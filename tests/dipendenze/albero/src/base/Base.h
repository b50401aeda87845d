/*
 * Declares one empty struct, with no members and no behaviour.
 */
#pragma once
struct Base
{
};
