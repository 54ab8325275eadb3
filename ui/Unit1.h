// The main window: every control of the game, the board view with its
// animations, and sound. TForm1 owns the game and is its view.
#pragma once

#include <QImage>
#include <QWidget>
#include <memory>
#include <optional>

#include "ai/choose.h"
#include "game/game.h"
#include "game/ports.h"
#include "ui/Pacer.h"
#include "widgets/FileDialogs.h"
#include "widgets/Fonts.h"

class BoardFocus;
class CellLabel;
class ClickPlayer;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;
class QToolButton;
class TImage;
class TMediaPlayer;
class TShape;

// The random generator the game holds from the start; construction seeds it
// at its own step (the current time in seconds).
class DeferredRandom final : public RandomSource {
 public:
  void Seed() { random_.emplace(); }
  bool seeded() const { return random_.has_value(); }
  // Nothing draws a number before the seeding step; 0 stands in until then.
  int Next() override { return random_ ? random_->Next() : 0; }

 private:
  std::optional<StdRandom> random_;
};

class TForm1 : public QWidget, public GameView {
  Q_OBJECT

 public:
  // Builds the window in the order of its construction steps and leaves it
  // in the idle state. pacer, when given, takes every animation repaint and
  // wait instead of the real ones; it must outlive the window. Throws
  // std::runtime_error, with a Japanese message naming the file and the
  // cause, when a sound device exists and "Sok.wav" beside the program is
  // missing, unreadable or no wave file. Otherwise whether a device exists
  // is asked once the window has been painted, and the media player bar
  // opens the file then; if the media system refuses it, the window closes
  // with the same message and the event loop ends with status 1.
  explicit TForm1(Pacer* pacer = nullptr, QWidget* parent = nullptr);
  ~TForm1() override;

  Game& game() { return game_; }
  // The windows that "?" and "初段の評価値表設定" show; not owned. They get
  // the window's icon.
  void SetForms(QWidget* form2, QWidget* form3);

  // The path the media player bar opens: "Sok.wav" beside the program.
  static QString SoundFilePath();

  // --- GameView ---
  void PutPicture(int square, Piece picture) override;
  void DrawCell(int square, int colour) override;
  void SlidePiece(int square) override;
  void DrawHintNumber(int square, long long value) override;
  void DrawChoiceCircle(int square) override;
  void ResetDemoPicture() override;
  void SetScoreLabels(int label1, int label2) override;
  void AddLogItem(const std::string& line) override;
  void ClearLog() override;
  void ShowTurnState(TurnState state, bool repaintNow) override;
  void SetColourPictures(Piece user, Piece computer) override;
  void ClearColourPictures() override;
  bool HintChecked() override;
  void SetCursor(Cursor cursor) override;
  void CloseMainWindow() override;
  void PlayClick() override;
  Answer MessageBox(const std::string& text, const std::string& caption, MessageKind kind) override;
  std::string AskSaveLogPath() override;
  std::string AskOpenLogPath() override;

  // The picture of a role in the PieceSet.
  const QImage& PiecePicture(Piece role) const { return *PieceSet[static_cast<int>(role)]; }
  int animInterval() const { return AnimInterval; }
  ClickPlayer* clickPlayer() const { return clickPlayer_.get(); }

 signals:
  // Once, just after the window's first paint: what the window doesn't need
  // for it waits until then.
  void firstPainted();

 public slots:
  void StartBClick();
  void TrackBar1Change();
  void BitBtn1Click();
  void Button6Click();

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Construction steps.
  void CreateControls();
  void FormCreate();
  void SetUpBoardView();
  void FillLevelList();
  void SetUpSound();
  void SetUpBoardCanvas();
  // After the first paint: asks whether a sound output exists and, with
  // one, switches the clicks on and opens the media player bar.
  void StartSound();

  void ArrangeStacking();
  void SetTabOrder();
  // The level box's key filters: a key (arrows and page keys included) and
  // typed or input-method text never reach the box. Return true when the
  // event is dropped.
  bool ComboBox1KeyDown(QEvent* event, QObject* watched);
  bool ComboBox1KeyPress(QEvent* event);

  // Moves a box about to be shown beside the board, where it covers none of
  // the squares, inside the screen.
  void PlaceBesideBoard(QWidget& box);
  // The square under board pixel (x, y), or -1 when the point lies outside
  // the 8 x 8 cells.
  int SquareAt(int x, int y) const;
  void DrawCellFrame(int square, Piece picture);
  void DrawDemoFrame(Piece picture);

  Pacer ownPacer_;
  Pacer* pacer_;
  DeferredRandom random_;
  Game game_;
  QWidget* form2_ = nullptr;
  QWidget* form3_ = nullptr;

  // Board view state.
  int CellSize = 25;  // side of a board cell in pixels
  const QImage* PieceSet[8] = {};
  QPoint SlideHome;
  int AnimInterval = 250;
  QFont canvasFont_;
  QColor canvasPen_;

  std::unique_ptr<ClickPlayer> clickPlayer_;  // only with a sound device
  bool painted_ = false;                      // the first paint has happened
  bool soundPending_ = false;                 // StartSound() at the first paint
  bool cursorOverridden_ = false;             // an override cursor of ours is on the stack

  // Controls, by the names of the window's layout.
  QLabel* Label7 = nullptr;
  TShape* Shape2 = nullptr;
  TShape* Shape1 = nullptr;
  TImage* Image2 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label2 = nullptr;
  TImage* Image3 = nullptr;
  QLabel* Label8 = nullptr;
  QLabel* Label6 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  CellLabel* Label3 = nullptr;
  CellLabel* Label5 = nullptr;
  TImage* Image1 = nullptr;
  BoardFocus* boardFocus_ = nullptr;  // the board's keyboard focus, over Image1
  QLabel* Label9 = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QToolButton* SpeedButton2 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QListWidget* LogBox = nullptr;
  QCheckBox* CheckBox2 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QPushButton* Button5 = nullptr;
  QPushButton* Button3 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button4 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button6 = nullptr;
  QLabel* Label12 = nullptr;
  TImage* green = nullptr;
  TImage* white = nullptr;
  TImage* black = nullptr;
  TImage* wb = nullptr;
  TImage* bw = nullptr;
  TImage* h = nullptr;
  TImage* w = nullptr;
  TImage* b = nullptr;
  TImage* green1 = nullptr;
  TImage* white1 = nullptr;
  TImage* black1 = nullptr;
  TImage* wb1 = nullptr;
  TImage* bw1 = nullptr;
  TImage* h1 = nullptr;
  TImage* w1 = nullptr;
  TImage* b1 = nullptr;
  QLabel* Label11 = nullptr;
  TMediaPlayer* MediaPlayer1 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  TImage* Image4 = nullptr;
  QPushButton* StartB = nullptr;
  QLabel* Speed = nullptr;
  QSlider* TrackBar1 = nullptr;
  QLabel* Label10 = nullptr;
  // OpenDialog1 and SaveDialog1 of the game logs, with their folder.
  FileKind logFiles_{QStringLiteral("ﾛｸﾞﾌｧｲﾙ (*.log)"), QStringLiteral("log")};
};
