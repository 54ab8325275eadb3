#include "ui/Unit2.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/Fonts.h"

namespace {

// The help text, one line of the text box a line; indentation with half-width
// and ideographic spaces.
constexpr char kHelpText[] = R"(
　　　　Ranvel　〜 コンピュータと対戦するリバーシ 〜
　　　　　　　　　　　　（試用版　2004.9.3）

　　　　　　　　　　　　作者：Ranvel の開発者
　　　　　　　　　　　　所属：Ranvel プロジェクト


０．はじめに

　このプログラムは、中学生のみなさんが実際に動かしてみながら、
リバーシゲームの作り方の簡単な技法、サウンドの再生、アニメーション、
そしてコンピュータがどのように考えて手を選ぶのかを学べるように
作ったものです。
　コンピュータの思考レベルは３種類あります。「ヒント」をオンにすると、
それぞれのレベルが盤面をどう評価しているかが数値で表示されます。


１．インストールとアンインストール

　Debian 12 で、パッケージ ranvel_1.0.0_amd64.deb を管理者権限で
　　apt-get install ./ranvel_1.0.0_amd64.deb
とインストールすると、アプリケーションメニューの「ゲーム」に「Ranvel」
が加わります。プログラムは /usr/bin/ranvel、音声ファイル Sok.wav は
その横に入ります。アンインストールは apt-get purge ranvel で、何も
残りません。パッケージは、ソースフォルダで bash scripts/build.sh の
あと build フォルダで cpack -G DEB とすると作られます。パッケージに
せずに試すなら、ソースフォルダで次のコマンドを実行します。

　　bash scripts/run.sh


２．操作方法

（１）Ranvel を起動したら、レベルを選んで「開始」ボタンを押します。
　　　「先に行きますか？」と聞かれるので、先手にするか後手にするかを
　　　答えてください。あとは、コマを置きたいマスをクリックします。

（２）「sound」にチェックを入れると、コマを裏返すときに音が鳴ります。

（３）「ヒント」にチェックを入れると、コマを置けるマスが青い丸で示され、
　　　選んでいるレベルの評価値が数字で表示されます。

（４）レベルはゲームの途中でも、自分の番ならいつでも変えられます。

（５）各レベルの考え方は次のとおりです。
　　・一級　いちばん多くコマを裏返せる手を選びます。ただし、隅（A1 など）
　　　　　　はできるだけ取り、隅のまわり（B1、A2、B2 など）はできるだけ
　　　　　　避けます。表示される数値は、裏返せるコマの数です。
　　・初段　本で紹介されている評価関数（マスごとの評価値の表）を使います。
　　　　　　くわしい情報は「３．おわりに」に書いた場所でお知らせします。
　　・名人　相手が次に打てる手がいちばん少なくなる手を選びます。
　　　　　　表示される数値は、相手が打てる手の数です。

（６）「待った」を押すと、自分がひとつ前に打つ前の局面に戻ります。
　　　どこにもコマを置けないときは、「パス」を押してください。

（７）対戦ログの上にある２つのアイコンで、ログのセーブとロードが
　　　できます。また、「初段」の評価値表で、初段が使う評価値を
　　　変えることができます。


３．おわりに

　このプログラムはフリーソフトです。まだ試作の段階なので、不具合や
わかりにくいところがあるかもしれません。ご意見・ご感想をお待ちしています。
　最新の情報は、Ranvel プロジェクトの課題管理（イシュートラッカー）で
お知らせします。ご意見やご感想も、そちらへお寄せください。


【変更履歴】

2004.9.3 　レベル「初心者」を追加しました。
2004.8.23　パスの処理を完成させました。
2004.8.18　終局時に勝敗を判定するようにしました。
　　　　　 「名人」のヒントの値が１大きく表示されていたのを直しました。
2004.1.9 　「初段」の評価値表の数値が表示されるように戻しました。
2003.8.29　「一級」と「名人」の判断の誤りを直しました。
2003.6.22　ヒントがオンのとき、評価値のほかに、コンピュータが選んだ
　　　　　 マスを赤い丸で示すようにしました。
2003.6.15　評価値が同じ手がいくつかあるときは、その中から乱数で選ぶ
　　　　　 ようにしました。また、開発環境を変更しました。)";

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
}

void TForm2::Button1Click() { close(); }
