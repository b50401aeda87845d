// Precompiled header of the test programs.
#pragma once
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>
