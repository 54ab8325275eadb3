#include "ui/Unit2.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>

#include "widgets/FocusRing.h"
#include "widgets/Fonts.h"

namespace {

// The help text, one line of the text box a line; indentation with half-width
// and ideographic spaces.
constexpr char kHelpText[] = R"(
　　　　Ranvel　〜 コンピュータと対戦するリバーシ 〜
　　　　　　　　　　　　（試用版　2004.9.3）

　　　　　　　　　　　　作者：Ranvel の開発者
　　　　　　　　　　　　所属：Ranvel プロジェクト


０．はじめに

　このプログラムは、中学生のみなさんが実際に
動かしてみながら、リバーシゲームの作り方の簡単な技法、
サウンドの再生、アニメーション、そして
コンピュータがどのように考えて手を選ぶのかを
学べるように作ったものです。
　コンピュータの思考レベルは４種類あります。
「ヒント」をオンにすると、それぞれのレベルが
盤面をどう評価しているかが数値で表示されます。


１．インストールとアンインストール

　Ranvel のインストールは、先生（コンピュータの
管理者）がします。インストールすると、デスクトップの
メニューの「ゲーム」の中に「Ranvel」が入ります。
　遊ぶときは、メニューを開いて「ゲーム」→「Ranvel」と
選んでください。Ranvel のウィンドウが開きます。
　アンインストール（取りのぞくこと）も先生がします。
apt-get purge ranvel というコマンドで取りのぞくと、
Ranvel のファイルは何も残りません。


２．操作方法

（１）メニューの「ゲーム」→「Ranvel」で起動したら、
　　　レベルを選んで「開始」ボタンを押します。
　　　「先に行きますか？」と聞かれるので、先に打つなら
　　　「はい」、後から打つなら「いいえ」を押します。
　　　あとは、コマを置きたいマスをクリックします。

（２）「sound」にチェックを入れると、コマを置くときと
　　　裏返すときに、カチッと音が鳴ります。

（３）「ヒント」にチェックを入れると、コマを置けるマスが
　　　青い丸で示され、選んでいるレベルの評価値が
　　　数字で表示されます。コンピュータが打つ前には、
　　　コンピュータの評価値と、選んだマスの赤い丸が出ます。
　　　「わかりましたか？」で「OK」を押すと、打ちます。

（４）レベルはゲームの途中でも、自分の番なら
　　　いつでも変えられます。

（５）各レベルの考え方と、マスに出る数字の意味です。
　　・初心者
　　　　コマを置けるマスには、どこにも 1 が出ます。
　　　　数字では差がつかないので、くじ引きのように
　　　　選びます。ただし、隅に置けるなら隅を取り、
　　　　隅のとなりはできるだけ選びません。
　　・一級
　　　　数字は、そこに置くと裏返せるコマの数です。
　　　　いちばん多く裏返せる手を選びます。ただし、
　　　　隅（A1 など）はできるだけ取り、隅のとなり
　　　　（B1、A2、B2 など）はできるだけ避けます。
　　・初段
　　　　数字は、評価値表のそのマスの値に、
　　　　裏返せるコマの数の３倍を足したものです。
　　　　たとえば、表の値が 16 の C3 に置いて
　　　　１枚裏返せるなら、16＋3 で 19 と出ます。
　　　　いちばん大きい数字のマスを選びます。
　　　　評価値表は本で紹介されている考え方です。
　　　　隅は一度取ると裏返されないので、とても高く
　　　　（A1 は 200）、隅のとなりは、そこに打つと
　　　　相手に隅を取られやすいので、とても低く
　　　　（B2 は 1、B1 は 5）してあります。
　　・名人
　　　　数字は、そこに打ったあとに、相手が
　　　　打てる手の数です。数字が小さいほど
　　　　相手は困るので、いちばん小さい手を選びます。
　　　　隅はいつでも取り、隅のとなりはできるだけ避けます。

（６）「待った」を押すと、自分がひとつ前に打つ前の
　　　局面に戻ります。
　　　コマを置けるマスがどこにもないとき（「ヒント」が
　　　オンなら、青い丸がひとつもないとき）は、
　　　自分で「パス」を押してください。押すまで、
　　　コンピュータはあなたの番を待っています。

（７）対戦ログの上にある２つのアイコンで、ログの
　　　セーブとロードができます。ゲームが終わって
　　　結果が出たあとにセーブすると、終わったゲームが
　　　最後の手まで保存されます。ロードすると、
　　　そのゲームがもう一度盤の上で再生されます。
　　　また、「初段の評価値表設定」ボタンで、
　　　初段が使う評価値表を変えることができます。

（８）「アニメーション」のわくでは、コマが裏返る
　　　動きをゆっくり見られます。「Start」を押すと、
　　　となりのコマが３回裏返ります。「間隔」のつまみで、
　　　１こまの時間を 50 から 500 ミリ秒まで変えられます。
　　　（ゲームの中で裏返る速さは変わりません。）

（９）「サウンド」の下のボタンの列（メディアバー）は、
　　　音のファイル Sok.wav を鳴らします。使えるのは
　　　左から「再生」「一時停止」「停止」のボタンです。
　　　「sound」のチェックとは関係なく鳴ります。
　　　音の出る装置がないときは、押せません。

（１０）マウスを使わずに、キーボードだけでも遊べます。
　　　Tab キーで盤を選ぶと、マスに黒いわくが出ます。
　　　矢印キーでわくを動かして、Enter キーか
　　　スペースキーを押すと、そのマスに打ちます。
　　　わくが実線のマスには置けます。点線のマスには
　　　置けません。
　　　ボタンにもキーがあります。マウスをボタンの上に
　　　置くと、そのキーが出ます。
　　　　S 開始　　P パス　　U 待った　　R リセット
　　　　H ヒント　　F1 ヘルプ　　Ctrl+Q 終了
　　　　Ctrl+S ログのセーブ　　Ctrl+O ログのロード
　　　　Ctrl+E 初段の評価値表設定
　　　「はい」と「OK」は Enter キー、「いいえ」は
　　　Esc キーで答えます。レベルはマウスで選びます。

（１１）画面を読み上げるソフト（スクリーンリーダー）を
　　　使うと、ボタンなどの名前と、わくのあるマスの
　　　ようす（「3 の D: 黒」など）が読み上げられます。
　　　打った手も、対戦ログの行のとおりに読まれます。

（１２）画面の拡大率を 150 % や 200 % にしている
　　　パソコンでは、ウィンドウが２倍（300 % なら
　　　３倍）の大きさになります。コマや数字は
　　　ぼやけずに、そのまま大きく見えます。


３．おわりに

　このプログラムはフリーソフトです。まだ試作の段階なので、
不具合やわかりにくいところがあるかもしれません。
ご意見・ご感想をお待ちしています。
　最新の情報は、Ranvel プロジェクトの課題管理
（イシュートラッカー）でお知らせします。ご意見や
ご感想も、そちらへお寄せください。


【変更履歴】

2004.9.3 　レベル「初心者」を追加しました。
2004.8.23　パスの処理を完成させました。
2004.8.18　終局時に勝敗を判定するようにしました。
　　　　　 「名人」のヒントの値が１大きく表示されていたのを
　　　　　 直しました。
2004.1.9 　「初段」の評価値表の数値が表示されるように
　　　　　 戻しました。
2003.8.29　「一級」と「名人」の判断の誤りを直しました。
2003.6.22　ヒントがオンのとき、評価値のほかに、
　　　　　 コンピュータが選んだマスを赤い丸で示すように
　　　　　 しました。
2003.6.15　評価値が同じ手がいくつかあるときは、
　　　　　 その中から乱数で選ぶようにしました。
　　　　　 また、開発環境を変更しました。)";

}  // namespace

TForm2::TForm2(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("説明"));
  setFont(JapaneseFont(12));  // "ＭＳ Ｐゴシック" or the nearest Japanese face
  QPalette face = palette();
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  setPalette(face);
  setAutoFillBackground(true);
  setFixedSize(459, 262);
  move(39, 174);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setGeometry(0, 0, 457, 233);
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setPlainText(QString::fromUtf8(kHelpText));

  Button1 = new QPushButton(QStringLiteral("閉じる"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(152, 240, 105, 17);
  connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);

  setTabOrder(Memo1, Button1);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
  ShowButtonFocusPlainly(this);
}

void TForm2::Button1Click() { close(); }
