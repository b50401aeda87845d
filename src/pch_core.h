// Precompiled header of the libraries without widgets.
#pragma once
#include <QtCore>
#include <memory>
#include <optional>
#include <vector>
