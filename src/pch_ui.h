// Precompiled header of the libraries with windows.
#pragma once
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
#include <memory>
#include <optional>
#include <vector>
