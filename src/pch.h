#pragma once
// Qt headers used almost everywhere; compiled once for the whole build.
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
#include <QtSql>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>
