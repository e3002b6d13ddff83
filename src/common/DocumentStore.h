#pragma once
#include <QString>
#include <functional>

class Query;

// Writes one document in one transaction: re-checks inside the transaction that no other
// document of the kind holds its number (unless it keeps previousNo, the number it was created or
// loaded with), writes the header, then the lines (none for a header-only document), then whatever alsoWrite adds (progress fields
// of the documents it refers to, a log row). All or nothing: on failure the database is unchanged,
// both datasets still hold the user's input, the reason is shown and false is returned.
// A number taken meanwhile, also by another workstation, gives "单号已存在，请重新输入！".
bool SaveDocument(Query& header, Query* lines, const QString& kind, const QString& previousNo,
                  const std::function<void()>& alsoWrite = {});
