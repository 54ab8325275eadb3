// The main window: every control of the game, the board view with its
// animations, and sound. TForm1 owns the game and is its view: it turns the
// game's events into pictures, animations, clicks and controls, and its
// control handlers call the game's verbs.
#pragma once

#include <QImage>
#include <QWidget>
#include <memory>
#include <optional>

#include "ai/choose.h"
#include "game/game.h"
#include "game/ports.h"
#include "present/animation.h"
#include "ui/BoardView.h"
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
class ReviewWindow;
class TImage;
class TMediaPlayer;
class TShape;

// The application-wide mouse cursor.
enum class Cursor { Arrow, No, HourGlass };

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

class TForm1 : public QWidget, private GameView {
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

  // The window's fixed size in layout pixels.
  static constexpr QSize kSize{387, 378};
  // Shows the window at its place, moved inside the screen's free area as
  // far as it fits.
  void ShowOnScreen() { ShowInsideScreen(*this); }

  Game& game() { return game_; }
  // The windows that "?" and "初段の評価値表設定" show; not owned. They get
  // the window's icon.
  void SetForms(QWidget* form2, QWidget* form3);

  // The path the media player bar opens: "Sok.wav" beside the program.
  static QString SoundFilePath();

  // --- the board view ---
  // Draws the picture in the square's cell; no repaint, no wait.
  void PutPicture(int square, Piece picture);
  // Shows the cell as colour (a Board value), as present::CellSteps says:
  // the plain cell for Empty, the two flip frames then the disc for White or
  // Black, each frame repainted at once with a 50 ms wait between frames;
  // nothing for any other value.
  void DrawCell(int square, int colour);
  // Slides Image3 from its home toward the square's cell and back home
  // (present::SlideSteps).
  void SlidePiece(int square);
  // The value in red over the square's cell; no repaint.
  void DrawHintNumber(int square, long long value);
  // The red hollow circle inside the square's cell; no repaint.
  void DrawChoiceCircle(int square);
  // The black disc on the animation demo picture Image4.
  void ResetDemoPicture();

  // --- the controls ---
  // Shows the state with the turn marker and the game buttons; repaintNow
  // repaints the marker at once (before a long computation that blocks
  // painting).
  void ShowTurnState(TurnState state, bool repaintNow);
  // Image2 and Image3: the user's and the computer's colour pictures
  // (Piece::w or Piece::b), or cleared.
  void SetColourPictures(Piece user, Piece computer);
  void ClearColourPictures();
  bool HintChecked() const;  // CheckBox1 "ヒント" is ticked
  void SetCursor(Cursor cursor);
  // One asynchronous click, only while CheckBox2 "sound" is checked.
  void PlayClick();
  // A modal message box beside the board; returns the button that closed it.
  Answer MessageBox(const std::string& text, const std::string& caption, MessageKind kind);

  // The picture of a role in the PieceSet.
  const QImage& PiecePicture(Piece role) const { return *PieceSet[static_cast<int>(role)]; }
  int animInterval() const { return AnimInterval; }
  ClickPlayer* clickPlayer() const { return clickPlayer_.get(); }

 signals:
  // Once, just after the window's first paint: what the window doesn't need
  // for it waits until then.
  void firstPainted();

 public slots:
  // The handlers of the game's controls: each tells the game.
  void Button5Click();       // "開始"
  void Button3Click();       // "パス"
  void Button1Click();       // "待った"
  void Button4Click();       // "リセット"
  void Button2Click();       // "終了"
  void CheckBox1Click();     // "ヒント" ticked or unticked, by the user or not
  void ComboBox1Change();    // another level picked
  void SpeedButton1Click();  // load a game log
  void SpeedButton2Click();  // save the game log
  void SpeedButton3Click();  // "対局の振り返り" of the last finished game
  // Mouse-up and mouse-move over the board, at board pixel (x, y).
  void select(int x, int y);
  void think(int x, int y);
  // Mouse-move over the window's own background.
  void carrow();

  void StartBClick();
  void TrackBar1Change();
  void BitBtn1Click();
  void Button6Click();

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // --- GameView: the game's events ---
  void GameCleared() override;
  void SquareShown(int square, SquareLook look) override;
  void DiscPlaced(int square, int colour, Mover by) override;
  void DiscTurned(int square, int colour) override;
  void DiscTakenBack(int square) override;
  void DiscTurnedBack(int square, int colour) override;
  void MoveValueShown(int square, long long value) override;
  void ComputerChoiceShown(int square) override;
  void ScoresChanged(int user, int computer) override;
  void LogLineAdded(const std::string& line) override;
  void LogCleared() override;
  void TurnChanged(TurnState state) override;
  void SidesChanged(int userColour) override;
  void PointerChanged(Pointer pointer) override;
  void QuitRequested() override;
  Answer Ask(Prompt prompt, const std::string& detail) override;
  std::string ChooseLogToSave() override;
  std::string ChooseLogToOpen() override;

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
  // Moves a window about to be shown (frame included) inside the available
  // part of the screen, as far as it fits; a window already inside stays.
  void KeepInsideScreen(QWidget& window);
  // Shows, raises and activates a window inside the screen.
  void ShowInsideScreen(QWidget& window);
  // The board's place in the window, for the computer's slide.
  present::BoardPlace BoardGeometry() const;
  // Plays an animation's steps: each frame repainted at once, each hold
  // through the pacer; once a replay is hurried only the lasting steps, and
  // none of them as a frame.
  void Play(const present::Steps& steps);
  // A loaded log replays while the turn state is Starting. A key or a click
  // during the replay hurries it: the remaining records are shown at once,
  // without animation or clicks, and end on the same board, log and scores.
  bool Replaying() const { return turnState_ == TurnState::Starting; }
  bool Hurried() const { return hurry_ && Replaying(); }
  // An animation's wait: none once hurried; during a replay, a key or click
  // that arrived meanwhile is taken as the request to hurry (and goes no
  // further).
  void Hold(int ms);
  void TakeHurryRequest();

  Pacer ownPacer_;
  Pacer* pacer_;
  DeferredRandom random_;
  Game game_;
  QWidget* form2_ = nullptr;
  QWidget* form3_ = nullptr;
  std::unique_ptr<ReviewWindow> review_;  // made when first opened

  // Board view state.
  const QImage* PieceSet[8] = {};
  QPoint SlideHome;
  int AnimInterval = 250;

  std::unique_ptr<ClickPlayer> clickPlayer_;  // only with a sound device
  bool painted_ = false;                      // the first paint has happened
  bool soundPending_ = false;                 // StartSound() at the first paint
  bool cursorOverridden_ = false;             // an override cursor of ours is on the stack
  TurnState turnState_ = TurnState::Idle;     // as the game last reported it
  bool hurry_ = false;                        // the replay under way was asked to finish at once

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
  BoardView* Image1 = nullptr;        // the board
  BoardFocus* boardFocus_ = nullptr;  // the board's keyboard focus, over Image1
  QLabel* Label9 = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QToolButton* SpeedButton2 = nullptr;
  QToolButton* SpeedButton3 = nullptr;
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
