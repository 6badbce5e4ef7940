#include "conversion/cli/CliText.h"

#include <QCoreApplication>

std::string CliText(const char* English, std::initializer_list<std::string> Args) {
  QString Text = QCoreApplication::translate("Cli", English);
  // One pass over all the values, so that a value holding "%2" stays as it is.
  QStringList Values;
  for (const std::string& A : Args) Values << QString::fromStdString(A);
  switch (Values.size()) {
    case 0:
      break;
    case 1:
      Text = Text.arg(Values[0]);
      break;
    case 2:
      Text = Text.arg(Values[0], Values[1]);
      break;
    case 3:
      Text = Text.arg(Values[0], Values[1], Values[2]);
      break;
    default:
      Text = Text.arg(Values[0], Values[1], Values[2], Values[3]);
      break;
  }
  return Text.toStdString();
}
