#pragma once
#include <QString>
#include <functional>

class QWidget;

// Every message box and confirmation of the program goes through here, so that a test can answer
// them: a responder installed with setResponder() sees each box and returns the answer instead of
// showing it.
namespace Messages {

enum class Icon { Information, Warning, Question, Error };
enum class Buttons { Ok, YesNo };
enum class Answer { Ok, Yes, No };

struct Box {
    QString caption;
    QString text;
    Icon icon = Icon::Information;
    Buttons buttons = Buttons::Ok;
    Answer defaultAnswer = Answer::Ok;
};

using Responder = std::function<Answer(const Box&)>;

// Shows the box modally (or hands it to the responder) and returns the answer.
Answer show(const Box& box);
// How many boxes have been shown so far (or answered by a responder): a caller sees whether the
// work it started said something to the clerk.
int shownCount();
// Installs a responder; an empty one restores the real boxes. Returns the previous responder.
Responder setResponder(Responder responder);

// While a write transaction is open on the windows' thread, no box is put in front of the clerk:
// the transaction, and with it every other workstation that waits for its locks, would stay open
// for as long as the clerk reads. A box the work asks for meanwhile (a refusal, a warning) is kept
// and shown, in its order, once the last such transaction has ended, after its rollback or
// commit; it is answered "确定" for the work, which goes on (a refusal returns, and its rollback
// follows). A question cannot wait for its answer: a question is asked before the write starts,
// and one asked inside a write is a fault of the program, logged and answered with its cautious
// "否" without being shown. Called by the database layer as such a transaction starts and ends.
void holdWhileWriting();
void releaseAfterWriting();
// Whether boxes are being held for a write under way.
bool holdingForWrite();
// The boxes held so far, and dropping those held after the first `count`: a write that is run
// again after it lost to another workstation shows only what its last run asked for.
int heldCount();
void dropHeldAfter(int count);

// The boxes of the program's conventions.
void information(const QString& text);                 // "信息", information icon: failures and refusals
bool confirm(const QString& text);                      // "警告", warning icon, Yes/No, No preselected
void error(const QString& text);                        // "错误", error icon
void box(const QString& caption, const QString& text);  // information icon with a caption of the caller's

} // namespace Messages
