// The window "対局の振り返り": a finished game looked back on with the pupil.
// It shows the board of the selected turn, the list of moves, a graph of the
// judged score from the pupil's side and the pupil's worst moves; it steps
// through the game, jumps to the pupil's mistakes and lets the pupil try other
// squares there. The judging runs on a thread of its own while the window
// stays in use. The window holds its own copy of the game: nothing it does
// reaches the main window's game.
#pragma once

#include <QImage>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "play/gamelog.h"
#include "play/playthrough.h"
#include "review/review.h"

class QCheckBox;
class QComboBox;
class QIODevice;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSlider;

// One point of the graph: the judged result of the position after `turn`
// turns, from the pupil's side.
struct ScorePoint {
  int turn = 0;
  int score = 0;
  bool exact = true;  // else estimated
};

// The graph of the judged score: turns across, the pupil's lead in discs up;
// exact results joined by a solid line with filled points, estimates by a
// dashed line with hollow points, and a legend. A click selects the turn
// nearest to it.
class ScoreGraph : public QWidget {
  Q_OBJECT

 public:
  explicit ScoreGraph(QWidget* parent = nullptr);
  // turns: the number of turns of the game (the axis runs 0..turns).
  void SetPoints(int turns, std::vector<ScorePoint> points);
  void SetSelected(int turn);
  const std::vector<ScorePoint>& points() const { return points_; }
  // The centre of the point of turn in widget coordinates.
  QPoint PointPosition(int turn) const;

  // The turns labelled under the graph drawn in area, each with the box of
  // its number's text: far enough apart that no two boxes meet.
  struct TurnLabel {
    int turn;
    QRectF box;
  };
  static std::vector<TurnLabel> TurnLabels(const QRectF& area, int turns);
  // Draws the graph into area of painter; ink: black and white only.
  static void Paint(QPainter& painter, const QRectF& area, int turns,
                    const std::vector<ScorePoint>& points, int selected, bool ink);

 signals:
  void turnClicked(int turn);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int turns_ = 0;
  int selected_ = -1;
  std::vector<ScorePoint> points_;
};

// The board of the selected turn in the main window's pictures, with marks
// over it: the square played (a red ring), the best square once shown (a blue
// ring), the pupil's tries and values in red.
class ReviewBoard : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kCell = 25;
  static constexpr int kMargin = 14;  // for the column letters and row numbers

  // pieces: the main window's pictures by role, which outlive the board.
  ReviewBoard(const QImage* const pieces[8], QWidget* parent = nullptr);
  struct Look {
    int board[64] = {};
    int played = -1;
    std::uint64_t bestShown = 0;
    std::uint64_t numbered = 0;  // squares with a value shown
    long long number[64] = {};
    int tried[64] = {};  // 0 untried, else a Verdict + 1
  };
  void Show(const Look& look);
  const Look& look() const { return look_; }
  // The centre of a square's cell in widget coordinates.
  QPoint SquareCentre(int square) const;
  int focusSquare() const { return focus_; }

 signals:
  void squareClicked(int square);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  const QImage* pieces_[8] = {};
  Look look_;
  int focus_ = 27;
};

// The verdict on a square the pupil tries at a mistake.
enum class Verdict { AsGoodAsBest, BetterThanPlayed, NotBetter };

class ReviewWindow : public QWidget {
  Q_OBJECT

 public:
  // pieces as ReviewBoard's.
  explicit ReviewWindow(const QImage* const pieces[8], QWidget* parent = nullptr);
  ~ReviewWindow() override;

  // Shows log (a checked game log) and starts judging it; a judging under
  // way is cancelled first. The game shown already, judged or being judged,
  // stays as it is. options.firstMover is taken from the log.
  void Open(const GameLog& log, ReviewOptions options = {});
  // Shows log with a judgement of it made before (by ReviewGame, as Open
  // would make it), as if judging had just ended; a judging under way is
  // cancelled.
  void OpenJudged(const GameLog& log, GameReview review);
  // Judging is under way.
  bool Judging() const { return worker_.joinable() && !review_; }
  const std::optional<GameReview>& review() const { return review_; }

  // The selected position: after `turn` turns, 0..Turns().
  int selected() const { return selected_; }
  int Turns() const { return game_.Records(); }
  void Select(int turn);
  // The pupil's mistakes by turn index (losing at least kMistake discs),
  // in game order, and the three worst first.
  std::vector<int> Mistakes() const;
  std::vector<int> WorstMoves() const;
  static constexpr int kMistake = 3;

  // Writes the review as a PDF at path (A4) through the safe replacing
  // write (game/files.h), which refuses a folder, a pipe or a device and
  // keeps an existing file whole when the write fails, and tells the pupil
  // how it went in the message; false when it can't.
  bool PrintTo(const QString& path);
  // The text last shown under the board to the pupil.
  QString message() const;

  // The judged result of the position after turn turns from the pupil's
  // side, when judged.
  std::optional<ScorePoint> PointAt(int turn) const;

  // Where judging takes the evaluation that estimates the turns before the
  // exact part: null and the reason in error when it has none. Called on the
  // judging thread. The default reads the shipped evaluation.bin.
  using EvaluationSource = std::function<const Evaluator*(std::string& error)>;
  void SetEvaluationSource(EvaluationSource source) { evaluation_ = std::move(source); }

 public slots:
  void NextMistake();  // "次の悪手"
  void StartTrying();  // "やってみよう"
  void ShowAnswer();   // "答えを見る"
  void Print();        // "印刷": asks for the file

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Steps through the game for the arrow keys, Home and End; false for any
  // other key.
  bool StepKey(int key);
  void StopJudging();
  // Shows log's moves from the first position, with nothing judged yet.
  void ShowGame(const GameLog& log);
  // evaluationProblem: why the evaluation could not be had (empty when it
  // was).
  void Judged(std::optional<GameReview> review, unsigned generation,
              const QString& evaluationProblem = {});
  void Refresh();
  void ShowBoard();
  void Try(int square);
  bool AtMistake() const;
  const TurnReview* TurnAt(int turn) const;
  QString MoveName(int turn) const;  // "第12手 ● D3"
  QString Summary() const;
  // The turns of the exact part, the only ones judged without the
  // evaluation.
  int ExactTurns() const;
  // What the list of the worst moves says when it is empty.
  QString NoMistakes() const;
  // Draws the review as an A4 PDF into device; false when it can't.
  bool PaintPdf(QIODevice& device) const;

  Playthrough game_;
  GameLog log_;
  int pupil_ = 0;
  std::optional<GameReview> review_;
  EvaluationSource evaluation_;
  // Why the judging had no evaluation, when it had none: only the exact
  // part was judged.
  QString evaluationProblem_;
  // The graph's points of a judging under way, as they come.
  std::vector<ScorePoint> judgedSoFar_;
  std::thread worker_;
  std::atomic<bool> cancel_{false};
  // The judging's latest step, and whether the window has yet to show it.
  std::atomic<int> progressDone_{0};
  std::atomic<int> progressTotal_{1};
  std::atomic<bool> progressPosted_{false};
  unsigned generation_ = 0;

  int selected_ = 0;
  bool trying_ = false;
  int tries_ = 0;
  bool answerShown_ = false;
  int tried_[64] = {};

  ReviewBoard* board_ = nullptr;
  QSlider* slider_ = nullptr;
  QLabel* turnLabel_ = nullptr;
  QListWidget* moves_ = nullptr;
  ScoreGraph* graph_ = nullptr;
  QListWidget* worst_ = nullptr;
  QLabel* summary_ = nullptr;
  QLabel* message_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* nextMistake_ = nullptr;
  QPushButton* tryButton_ = nullptr;
  QPushButton* answer_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* close_ = nullptr;
  QCheckBox* values_ = nullptr;
  QComboBox* valueSource_ = nullptr;
};
