#include "Vicino.h"
#include "base/ui/Finestra.h"
#include "tanks/Postura.h"
#include "ui_FrmPostura.h"
