// Draws every picture the program ships in data/Resource/: the profile pictures, the nine
// category icons, the splash picture, the program icons, the toolbar and small button images,
// the player's control images and the media list's guide pictures. Run tools/make-resources.sh
// after changing a drawing; the generated pictures are committed so that a build needs nothing but
// this repository.
//
// Everything is drawn with QPainter from primitives and the CJK font the project installs, so the
// pictures are ours and can be remade on any machine with Qt.

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Folder that Save puts in front of each file name. main fills it before the first Save. The
// painting functions do not read it, so what a picture looks like does not depend on where it is
// written.
QString OutDir;

// Default family of Font, for texts that may be Chinese. Format tags, digits and the program's
// name pass "DejaVu Sans" instead. Where a family is not installed Qt substitutes another, so the
// same code then gives different lettering.
const QString CjkFamily = "WenQuanYi Micro Hei";

// A new QImage holds undefined pixels, so the fill has to come before any painting; what a drawing
// leaves bare then stays transparent. W and H must be positive, because a painter cannot open on a
// null image.
QImage Blank(int W, int H) {
  QImage Img(W, H, QImage::Format_ARGB32_Premultiplied);
  Img.fill(Qt::transparent);
  return Img;
}

// The null format makes Qt take the file type from the suffix of Name. Quality changes how a JPEG
// looks; a PNG is lossless, so its pixels stay the same. A failed write is reported and returned
// as false instead of ending the run, so main can still write the other pictures.
bool Save(const QImage& Img, const QString& Name, int Quality = 95) {
  const QString Path = OutDir + "/" + Name;
  if (!Img.save(Path, nullptr, Quality)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(Path));
    return false;
  }
  std::printf("%s %dx%d\n", qPrintable(Name), Img.width(), Img.height());
  return true;
}

// Sizes are in pixels, not points, because the callers lay text out in picture pixels and a point
// size would change with the screen's resolution. PixelSize must be above zero, as Qt ignores
// other values; the smallest used here is 6, for a long tag on the 36-pixel picture.
QFont Font(int PixelSize, bool Bold = false, const QString& Family = CjkFamily) {
  QFont F(Family);
  F.setPixelSize(PixelSize);
  F.setBold(Bold);
  F.setStyleStrategy(QFont::PreferAntialias);
  return F;
}

// Brushed aluminium: a vertical light-grey gradient with fine horizontal streaks.
void PaintAluminium(QPainter& P, const QRectF& R, quint32 Seed) {
  // The four opaque stops put the darkest band just below the middle. The fill must cover R
  // completely and without transparency, because Splash paints this on an image it has not
  // cleared.
  QLinearGradient G(R.topLeft(), R.bottomLeft());
  G.setColorAt(0.0, QColor(246, 247, 249));
  G.setColorAt(0.45, QColor(222, 225, 230));
  G.setColorAt(0.55, QColor(212, 215, 221));
  G.setColorAt(1.0, QColor(232, 234, 238));
  P.fillRect(R, G);
  // A small linear congruential generator drives the streaks, so one Seed gives the same metal on
  // every run and redrawing does not change the picture by chance. The unsigned arithmetic wraps
  // at 32 bits, which the language defines.
  quint32 S = Seed;
  for (int Y = int(R.top()); Y < int(R.bottom()); ++Y) {
    S = S * 1103515245u + 12345u;
    // The value is taken from bit 16 upwards because the low bits of such a generator repeat after
    // a few steps. Each pixel row gets a white line of alpha 0 to 17, at Y + 0.5 so that it falls
    // on the middle of the row.
    const int A = int((S >> 16) % 18);
    P.setPen(QColor(255, 255, 255, A));
    P.drawLine(QPointF(R.left(), Y + 0.5), QPointF(R.right(), Y + 0.5));
    S = S * 1103515245u + 12345u;
    // About one row in three also gets a dark line, of alpha 0 to 9. The test and the alpha use
    // overlapping bits of one draw, so a row costs exactly two steps of the generator whichever
    // way the test goes.
    if ((S >> 16) % 3 == 0) {
      P.setPen(QColor(120, 125, 135, int((S >> 20) % 10)));
      P.drawLine(QPointF(R.left(), Y + 0.5), QPointF(R.right(), Y + 0.5));
    }
  }
}

// A phone silhouette (rounded body, screen, home button), used by several pictures.
void PaintPhone(QPainter& P, const QRectF& R, const QColor& Body, const QColor& Screen) {
  // All measures are fractions of R, so one drawing serves the 16-pixel button and the 256-pixel
  // icon. The outline is centred on the edge of R, so half its width lies outside; callers leave
  // room for it. A body 8 pixels wide would get a line of 0.4, which the lower limit raises to 1.
  const qreal Rad = R.width() * 0.18;
  P.setPen(QPen(Body.darker(160), std::max<qreal>(1.0, R.width() / 20)));
  P.setBrush(Body);
  P.drawRoundedRect(R, Rad, Rad);
  // The screen runs from 13% to 81% of the height. That leaves a strip of 19% at the bottom, and
  // the home button's centre, 9.5% above the lower edge, lies in its middle. A change to the
  // screen's height needs the button moved too.
  const QRectF Scr(R.left() + R.width() * 0.12, R.top() + R.height() * 0.13, R.width() * 0.76,
                   R.height() * 0.68);
  QLinearGradient G(Scr.topLeft(), Scr.bottomRight());
  G.setColorAt(0, Screen.lighter(130));
  G.setColorAt(1, Screen);
  P.setPen(Qt::NoPen);
  P.setBrush(G);
  P.drawRect(Scr);
  const qreal B = R.width() * 0.14;
  P.setBrush(Body.lighter(140));
  P.drawEllipse(QPointF(R.center().x(), R.bottom() - R.height() * 0.095), B / 2, B / 2);
}

// What a profile makes, as its picture shows it (views/UnitProfilePictures.h names the files).
enum class TPictureKind { Phone, PhoneHevc, Mobile, Music, Video, HdVideo, Audio, Disc, Web };

// Ties a drawing to its file name without suffix. main appends ".png" for the large picture and
// ".jpg" for the small one, so one entry stands for two files.
struct TPictureFile {
  TPictureKind Kind;
  const char* Stem;
};
// main walks this table, so a kind without a row here gets no file, and a row whose kind has no
// case in ProfilePicture gets an empty one. A new kind needs its enumerator, its row and its case
// together.
const TPictureFile PictureFiles[] = {
    {TPictureKind::Phone, "profile_phone"},   {TPictureKind::PhoneHevc, "profile_phone_hevc"},
    {TPictureKind::Mobile, "profile_mobile"}, {TPictureKind::Music, "profile_music"},
    {TPictureKind::Video, "profile_video"},   {TPictureKind::HdVideo, "profile_hd"},
    {TPictureKind::Audio, "profile_audio"},   {TPictureKind::Disc, "profile_disc"},
    {TPictureKind::Web, "profile_web"},
};

// A format tag across the lower part of a profile picture.
void PaintTag(QPainter& P, qreal S, const QString& Text, const QColor& Colour) {
  // The bar is opaque and covers 62% to 90% of the height, so it has to be painted after the
  // drawing it labels. Drawings that must stay wholly visible end above 0.62, as the film at 0.60
  // does.
  const QRectF Tag(S * 0.02, S * 0.62, S * 0.96, S * 0.28);
  P.setPen(Qt::NoPen);
  P.setBrush(Colour);
  P.drawRoundedRect(Tag, S * 0.06, S * 0.06);
  P.setPen(Qt::white);
  // Longer tags get a smaller font so that they fit the same bar. At S = 42, "MP4" is drawn at
  // int(10.08) = 10 pixels and "HEVC" at int(7.98) = 7; at S = 36 they are 8 and 6.
  const int Px = Text.size() > 3 ? int(S * 0.19) : int(S * 0.24);
  P.setFont(Font(Px, true, "DejaVu Sans"));
  P.drawText(Tag, Qt::AlignCenter, Text);
}

// The triangle reaches 0.35 of Height to the left of Centre and 0.5 to the right, so Centre is
// near its centre of gravity and not the middle of its box. Colour may be translucent, as it is
// one shape. The pen is left off and the brush set to Colour.
void PaintPlayMark(QPainter& P, const QPointF& Centre, qreal Height, const QColor& Colour) {
  QPainterPath Tri;
  Tri.moveTo(Centre + QPointF(-Height * 0.35, -Height / 2));
  Tri.lineTo(Centre + QPointF(-Height * 0.35, Height / 2));
  Tri.lineTo(Centre + QPointF(Height * 0.5, 0));
  Tri.closeSubpath();
  P.setPen(Qt::NoPen);
  P.setBrush(Colour);
  P.drawPath(Tri);
}

// A pair of eighth notes, the mark of music and ringtones.
void PaintNote(QPainter& P, const QRectF& R, const QColor& Ink) {
  // The heads, beam and stems are separate shapes that overlap, so a translucent Ink would show
  // darker patches where they meet; the callers pass opaque colours.
  const qreal W = R.width(), H = R.height();
  P.setPen(Qt::NoPen);
  P.setBrush(Ink);
  P.drawEllipse(QRectF(R.left(), R.top() + H * 0.72, W * 0.36, H * 0.26));
  P.drawEllipse(QRectF(R.left() + W * 0.58, R.top() + H * 0.62, W * 0.36, H * 0.26));
  QPainterPath Beam;
  Beam.moveTo(R.left() + W * 0.28, R.top() + H * 0.18);
  Beam.lineTo(R.left() + W * 0.94, R.top());
  Beam.lineTo(R.left() + W * 0.94, R.top() + H * 0.16);
  Beam.lineTo(R.left() + W * 0.28, R.top() + H * 0.34);
  Beam.closeSubpath();
  P.drawPath(Beam);
  // The stems start at the beam's upper edge and end near the middle of their heads: the left one
  // at 0.86 of the height in a head from 0.72 to 0.98. The right stem is drawn leftwards from 0.94
  // so that it ends flush with both beam and head. The lower limit keeps thin stems visible.
  const qreal Stem = std::max<qreal>(1.2, W * 0.09);
  P.drawRect(QRectF(R.left() + W * 0.28, R.top() + H * 0.18, Stem, H * 0.68));
  P.drawRect(QRectF(R.left() + W * 0.94 - Stem, R.top(), Stem, H * 0.76));
}

// A loudspeaker with two sound waves: audio without pictures.
void PaintSpeaker(QPainter& P, const QRectF& R, const QColor& Ink) {
  const qreal W = R.width(), H = R.height();
  QPainterPath Cone;
  Cone.moveTo(R.left(), R.top() + H * 0.34);
  Cone.lineTo(R.left() + W * 0.22, R.top() + H * 0.34);
  Cone.lineTo(R.left() + W * 0.5, R.top() + H * 0.06);
  Cone.lineTo(R.left() + W * 0.5, R.top() + H * 0.94);
  Cone.lineTo(R.left() + W * 0.22, R.top() + H * 0.66);
  Cone.lineTo(R.left(), R.top() + H * 0.66);
  Cone.closeSubpath();
  P.setPen(Qt::NoPen);
  P.setBrush(Ink);
  P.drawPath(Cone);
  P.setBrush(Qt::NoBrush);
  P.setPen(QPen(Ink, std::max<qreal>(1.2, W * 0.08), Qt::SolidLine, Qt::RoundCap));
  // The waves share a centre inside the cone, not at its mouth, so that they curve around it. The
  // smaller arc's ends are at about 0.60 of the width, clear of the cone, which stops at 0.5, and
  // the larger one peaks at 0.88.
  const QPointF C(R.left() + W * 0.42, R.center().y());
  // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock. Starting at
  // -45 and spanning 90 therefore gives a quarter circle that opens to the right.
  for (qreal Rad : {W * 0.26, W * 0.46})
    P.drawArc(QRectF(C.x() - Rad, C.y() - Rad, 2 * Rad, 2 * Rad), -45 * 16, 90 * 16);
}

// An optical disc with its hole and a highlight.
void PaintDisc(QPainter& P, const QPointF& C, qreal Rad) {
  QRadialGradient G(C, Rad);
  G.setColorAt(0.0, QColor(250, 250, 252));
  G.setColorAt(0.6, QColor(205, 210, 222));
  G.setColorAt(1.0, QColor(160, 168, 185));
  P.setPen(QPen(QColor(110, 116, 130), std::max<qreal>(1.0, Rad / 12)));
  P.setBrush(G);
  P.drawEllipse(C, Rad, Rad);
  // The highlight is a wide arc at 0.68 of the radius, covering 0.60 to 0.76 of it, from 20 to 90
  // degrees. It keeps clear of both rim and hole, and its translucent blue lets the gradient show
  // through.
  P.setPen(QPen(QColor(120, 170, 230, 170), Rad * 0.16));
  P.setBrush(Qt::NoBrush);
  P.drawArc(QRectF(C.x() - Rad * 0.68, C.y() - Rad * 0.68, Rad * 1.36, Rad * 1.36), 20 * 16,
            70 * 16);
  P.setPen(QPen(QColor(110, 116, 130), std::max<qreal>(1.0, Rad / 12)));
  // The hole is painted white, not cut out, so it stays white where the picture has a transparent
  // background.
  P.setBrush(Qt::white);
  P.drawEllipse(C, Rad * 0.22, Rad * 0.22);
}

// A globe: the world wide web.
void PaintGlobe(QPainter& P, const QPointF& C, qreal Rad) {
  // The gradient's centre is shifted up and left, which makes the ball look lit from there. Its
  // radius of 1.3 ends before the far edge, about 1.42 away, so the lower right rim is filled with
  // the darker end colour.
  QRadialGradient G(C - QPointF(Rad * 0.3, Rad * 0.3), Rad * 1.3);
  G.setColorAt(0, QColor(120, 190, 250));
  G.setColorAt(1, QColor(30, 100, 190));
  P.setPen(Qt::NoPen);
  P.setBrush(G);
  P.drawEllipse(C, Rad, Rad);
  P.setPen(QPen(QColor(255, 255, 255, 210), std::max<qreal>(1.0, Rad / 10)));
  P.setBrush(Qt::NoBrush);
  P.drawEllipse(QRectF(C.x() - Rad * 0.45, C.y() - Rad, Rad * 0.9, Rad * 2));
  P.drawLine(QPointF(C.x(), C.y() - Rad), QPointF(C.x(), C.y() + Rad));
  P.drawLine(QPointF(C.x() - Rad, C.y()), QPointF(C.x() + Rad, C.y()));
  P.drawArc(QRectF(C.x() - Rad * 0.9, C.y() - Rad * 0.9, Rad * 1.8, Rad * 0.9), 20 * 16, 140 * 16);
}

// A strip of film with a picture frame between the perforations.
void PaintFilm(QPainter& P, const QRectF& R, const QColor& Frame) {
  P.setPen(Qt::NoPen);
  P.setBrush(QColor(45, 48, 56));
  P.drawRoundedRect(R, R.width() * 0.06, R.width() * 0.06);
  // The holes are sized by the strip's width but spaced by its height: their tops are at 12%, 34%,
  // 56% and 78%. A strip much wider than it is tall would make them run into each other.
  const qreal Hole = R.width() * 0.08;
  P.setBrush(QColor(235, 236, 240));
  for (int I = 0; I < 4; ++I) {
    const qreal Y = R.top() + R.height() * (0.12 + I * 0.22);
    P.drawRect(QRectF(R.left() + Hole * 0.6, Y, Hole, Hole));
    P.drawRect(QRectF(R.right() - Hole * 1.6, Y, Hole, Hole));
  }
  P.setBrush(Frame);
  // The picture starts 2.3 holes in from each side. The perforations lie between 0.6 and 1.6
  // holes, so a gap of 0.7 remains between them and the picture at any width.
  P.drawRect(QRectF(R.left() + Hole * 2.3, R.top() + R.height() * 0.1, R.width() - Hole * 4.6,
                    R.height() * 0.8));
}

// The profile picture of one kind: what the profile makes, with its format tag where the
// drawing alone does not tell it.
QImage ProfilePicture(TPictureKind Kind, int Size, bool Opaque) {
  QImage Img = Blank(Size, Size);
  // JPEG has no transparency, and main converts this variant to RGB32, where transparent pixels
  // would turn black. The white ground has to be laid before anything is drawn, so that smooth
  // edges blend into white.
  if (Opaque) Img.fill(Qt::white);
  QPainter P(&Img);
  P.setRenderHint(QPainter::Antialiasing);
  // Positions below are fractions of S, held as a floating-point number, so the 42-pixel and
  // 36-pixel pictures come from the same figures.
  const qreal S = Size;
  const QColor White(255, 255, 255, 230);
  // Within each case later shapes cover earlier ones, so the tag comes last. There is no default:
  // a kind without a case returns the bare background, and compilers that check switches over
  // enums can point it out.
  switch (Kind) {
    case TPictureKind::Phone:
    case TPictureKind::PhoneHevc:
      PaintPhone(P, QRectF(S * 0.22, S * 0.04, S * 0.56, S * 0.92), QColor(60, 64, 72),
                 QColor(40, 120, 210));
      // The mark sits above the middle of the screen because the tag hides everything from 0.62
      // down. It spans 0.23 to 0.49, inside the part of the screen that remains visible.
      PaintPlayMark(P, QPointF(S * 0.51, S * 0.36), S * 0.26, White);
      if (Kind == TPictureKind::Phone)
        PaintTag(P, S, "MP4", QColor(230, 110, 20));
      else
        PaintTag(P, S, "HEVC", QColor(130, 60, 170));
      break;
    case TPictureKind::Mobile:  // a small handset with an antenna
      P.setPen(QPen(QColor(40, 44, 50), std::max<qreal>(1.0, S / 20), Qt::SolidLine, Qt::RoundCap));
      // The antenna is drawn first and reaches down to 0.2, past the handset's top at 0.16, so the
      // body covers its lower end and no gap shows.
      P.drawLine(QPointF(S * 0.62, S * 0.2), QPointF(S * 0.62, S * 0.04));
      PaintPhone(P, QRectF(S * 0.3, S * 0.16, S * 0.4, S * 0.78), QColor(90, 96, 104),
                 QColor(120, 190, 120));
      PaintTag(P, S, "3GP", QColor(40, 140, 90));
      break;
    case TPictureKind::Music:
      PaintNote(P, QRectF(S * 0.12, S * 0.1, S * 0.76, S * 0.8), QColor(200, 50, 90));
      break;
    case TPictureKind::Video:
      PaintFilm(P, QRectF(S * 0.14, S * 0.02, S * 0.72, S * 0.58), QColor(70, 140, 220));
      PaintPlayMark(P, QPointF(S * 0.51, S * 0.31), S * 0.22, White);
      PaintTag(P, S, "VIDEO", QColor(40, 110, 190));
      break;
    case TPictureKind::HdVideo:
      P.setPen(QPen(QColor(45, 48, 56), std::max<qreal>(1.0, S / 18)));
      P.setBrush(QColor(40, 120, 210));
      P.drawRoundedRect(QRectF(S * 0.08, S * 0.06, S * 0.84, S * 0.5), S * 0.05, S * 0.05);
      // The stand's foot lies on the tag's upper edge at 0.62. The tag is painted afterwards and
      // hides the lower half of this line.
      P.drawLine(QPointF(S * 0.36, S * 0.62), QPointF(S * 0.64, S * 0.62));
      PaintPlayMark(P, QPointF(S * 0.51, S * 0.31), S * 0.24, White);
      PaintTag(P, S, "HD", QColor(20, 60, 130));
      break;
    case TPictureKind::Audio:
      PaintSpeaker(P, QRectF(S * 0.14, S * 0.04, S * 0.72, S * 0.54), QColor(60, 130, 90));
      PaintTag(P, S, "AUDIO", QColor(60, 130, 90));
      break;
    case TPictureKind::Disc:
      PaintDisc(P, QPointF(S * 0.5, S * 0.5), S * 0.46);
      break;
    case TPictureKind::Web:
      PaintGlobe(P, QPointF(S * 0.5, S * 0.5), S * 0.44);
      PaintPlayMark(P, QPointF(S * 0.53, S * 0.5), S * 0.3, QColor(255, 255, 255, 240));
      break;
  }
  return Img;
}

// A row without a profile yet: a quiet outline asking for one.
QImage NoProfilePicture(int Size) {
  // The picture for rows with no profile is made as a PNG only, so its corners outside the dashed
  // box remain transparent. At 42 pixels the box runs from 4.2 to 37.8 and the question mark's
  // font is 21 pixels.
  QImage Img = Blank(Size, Size);
  QPainter P(&Img);
  P.setRenderHint(QPainter::Antialiasing);
  const qreal S = Size;
  P.setPen(QPen(QColor(170, 175, 185), 1.2, Qt::DashLine));
  P.setBrush(QColor(246, 247, 249));
  P.drawRoundedRect(QRectF(S * 0.1, S * 0.1, S * 0.8, S * 0.8), S * 0.12, S * 0.12);
  P.setPen(QColor(150, 155, 165));
  P.setFont(Font(int(S * 0.5), true, "DejaVu Sans"));
  P.drawText(QRectF(0, 0, S, S), Qt::AlignCenter, "?");
  return Img;
}

// The thumbnail of a file without pictures (audio): a note over a quiet wave, never a white box.
QImage AudioThumbnail(int W, int H) {
  QImage Img = Blank(W, H);
  QPainter P(&Img);
  P.setRenderHint(QPainter::Antialiasing);
  QLinearGradient G(0, 0, 0, H);
  G.setColorAt(0, QColor(232, 238, 246));
  G.setColorAt(1, QColor(206, 216, 230));
  P.setPen(QPen(QColor(170, 180, 195), 1));
  P.setBrush(G);
  // A one-pixel pen is centred on its path, so the half-pixel offsets put the frame exactly on the
  // outermost pixels. Whole numbers would smear it over two rows and lose half outside the image.
  P.drawRect(QRectF(0.5, 0.5, W - 1, H - 1));
  P.setPen(QPen(QColor(150, 165, 190), 1.4, Qt::SolidLine, Qt::RoundCap));
  for (int X = 4; X < W - 3; X += 4) {
    // A bar is 25% to 55% of the height, following a sine of its position, so the wave is the same
    // on every run. At 41 pixels the first bar, X = 4, has sin(1.8) = 0.97 and is about 22 pixels
    // long. Halves use 2.0, as an integer division would put the middle at 20 instead of 20.5.
    const qreal A = (0.25 + 0.3 * std::fabs(std::sin(X * 0.45))) * H;
    P.drawLine(QPointF(X, H / 2.0 - A / 2), QPointF(X, H / 2.0 + A / 2));
  }
  // Painted after the wave so that the note lies over it. Its box is 0.6 of H wide and starts 0.3
  // of H left of the middle, which centres it for any W.
  PaintNote(P, QRectF(W / 2.0 - H * 0.3, H * 0.15, H * 0.6, H * 0.7), QColor(70, 90, 130));
  return Img;
}

// The nine category icons, by the catalogue's icon number (data/Profile/general.xml): 0 iPhone,
// 1 ringtones and music, 2 common video, 3 HD video, 4 web video, 5 discs, 6 common audio,
// 7 mobile video, 8 lossless audio.
QImage CategoryIcon(int N) {
  // Coordinates in this function are pixels of a 24-pixel tile, not fractions, so another Sz would
  // resize the tile but leave the symbols as they are.
  const int Sz = 24;
  QImage Img = Blank(Sz, Sz);
  QPainter P(&Img);
  P.setRenderHint(QPainter::Antialiasing);
  static const QColor Colours[9] = {
      QColor(70, 130, 200),  QColor(200, 70, 90),  QColor(60, 150, 90),
      QColor(150, 90, 190),  QColor(220, 140, 30), QColor(50, 160, 170),
      QColor(120, 120, 130), QColor(190, 80, 160), QColor(90, 110, 60)};
  // N must be 0 to 8: it indexes the colours before the switch is reached, so the default case
  // does not catch a larger number here.
  const QColor C = Colours[N];
  // common rounded tile
  QLinearGradient G(0, 0, 0, Sz);
  G.setColorAt(0, C.lighter(135));
  G.setColorAt(1, C.darker(115));
  P.setPen(QPen(C.darker(150), 1));
  P.setBrush(G);
  P.drawRoundedRect(QRectF(0.5, 0.5, Sz - 1, Sz - 1), 5, 5);
  P.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // Clears the tile's gradient from the brush. Without this the outlined symbols, such as the
  // globe's circle, would be filled with it. Cases that want a solid shape set their own brush.
  P.setBrush(Qt::NoBrush);
  switch (N) {
    case 0: {  // iPhone
      P.setBrush(QColor(255, 255, 255, 60));
      P.drawRoundedRect(QRectF(7.5, 3.5, 9, 17), 2, 2);
      P.setBrush(Qt::white);
      P.drawEllipse(QPointF(12, 18), 0.8, 0.8);
      break;
    }
    case 1: {  // music: a note
      P.setBrush(Qt::white);
      P.drawEllipse(QPointF(8.5, 17), 2.6, 2);
      P.drawEllipse(QPointF(16.5, 15), 2.6, 2);
      P.setBrush(Qt::NoBrush);
      P.drawLine(QPointF(11, 17), QPointF(11, 6));
      P.drawLine(QPointF(19, 15), QPointF(19, 4));
      P.drawLine(QPointF(11, 6), QPointF(19, 4));
      break;
    }
    case 2: {  // film strip
      P.drawRect(QRectF(5.5, 4.5, 13, 15));
      P.setBrush(Qt::white);
      // Y takes 6, 10 and 14, as the next step, 18, is past the limit: three holes on each side.
      for (int Y = 6; Y <= 16; Y += 4) {
        P.drawRect(QRectF(6.5, Y, 1.5, 2));
        P.drawRect(QRectF(16, Y, 1.5, 2));
      }
      break;
    }
    case 3: {  // HD screen
      P.drawRoundedRect(QRectF(3.5, 5.5, 17, 11), 1.5, 1.5);
      P.drawLine(QPointF(9, 19.5), QPointF(15, 19.5));
      P.setFont(Font(7, true, "DejaVu Sans"));
      P.drawText(QRectF(3.5, 5.5, 17, 11), Qt::AlignCenter, "HD");
      break;
    }
    case 4: {  // web video: a globe
      P.drawEllipse(QPointF(12, 12), 8, 8);
      P.drawEllipse(QRectF(8.5, 4, 7, 16));
      P.drawLine(QPointF(4, 12), QPointF(20, 12));
      break;
    }
    case 5: {  // discs: a disc
      P.drawEllipse(QPointF(12, 12), 8, 8);
      P.drawEllipse(QPointF(12, 12), 2.2, 2.2);
      P.setPen(QPen(QColor(255, 255, 255, 150), 1.2));
      P.drawArc(QRectF(6.5, 6.5, 11, 11), 30 * 16, 70 * 16);
      break;
    }
    case 6: {  // speaker
      QPainterPath Sp;
      Sp.moveTo(5, 9.5);
      Sp.lineTo(8.5, 9.5);
      Sp.lineTo(12.5, 5.5);
      Sp.lineTo(12.5, 18.5);
      Sp.lineTo(8.5, 14.5);
      Sp.lineTo(5, 14.5);
      Sp.closeSubpath();
      P.setBrush(Qt::white);
      P.drawPath(Sp);
      P.setBrush(Qt::NoBrush);
      P.drawArc(QRectF(10, 8, 7, 8), -60 * 16, 120 * 16);
      P.drawArc(QRectF(10, 5, 10, 14), -60 * 16, 120 * 16);
      break;
    }
    case 7: {  // mobile with a small antenna (3GP)
      P.drawRoundedRect(QRectF(8.5, 6.5, 8, 14), 1.5, 1.5);
      P.drawLine(QPointF(14.5, 6.5), QPointF(14.5, 3));
      P.drawLine(QPointF(10.5, 10), QPointF(14.5, 10));
      break;
    }
    default: {  // lossless audio: an unclipped wave between two rails
      P.drawLine(QPointF(4, 5.5), QPointF(20, 5.5));
      P.drawLine(QPointF(4, 18.5), QPointF(20, 18.5));
      // Full lengths of the bars, halved below and drawn up and down from the middle line at 12.
      // The longest, 12, runs from 6 to 18 and so stays between the rails at 5.5 and 18.5; a
      // longer one would cross them. The last bar is at 5.5 + 7 * 1.85 = 18.45.
      const double Heights[] = {3, 7, 11, 8, 12, 6, 9, 4};
      for (int I = 0; I < 8; ++I) {
        const double X = 5.5 + I * 1.85, H = Heights[I] / 2;
        P.drawLine(QPointF(X, 12 - H), QPointF(X, 12 + H));
      }
      break;
    }
  }
  return Img;
}

// The program icon: a phone in front of a film frame with a conversion arrow.
QImage ProgramIcon(int Size) {
  // main draws this afresh for each icon size and Splash asks for one of 100, so measures are
  // fractions of S. The outline has a lower limit of one pixel: it is 1 up to a size of 64 and 4
  // at 256.
  QImage Img = Blank(Size, Size);
  QPainter P(&Img);
  P.setRenderHint(QPainter::Antialiasing);
  const qreal S = Size;
  QLinearGradient Bg(0, 0, 0, S);
  Bg.setColorAt(0, QColor(250, 250, 252));
  Bg.setColorAt(1, QColor(196, 200, 208));
  P.setPen(QPen(QColor(120, 126, 136), std::max<qreal>(1, S / 64)));
  P.setBrush(Bg);
  P.drawRoundedRect(QRectF(S * 0.03, S * 0.03, S * 0.94, S * 0.94), S * 0.18, S * 0.18);
  // film frame behind, left
  P.setPen(Qt::NoPen);
  P.setBrush(QColor(50, 54, 62));
  const QRectF Film(S * 0.10, S * 0.22, S * 0.42, S * 0.50);
  P.drawRoundedRect(Film, S * 0.03, S * 0.03);
  P.setBrush(QColor(250, 250, 250));
  for (int I = 0; I < 4; ++I) {
    // The four holes on each side start at 0.26 of S and step by 0.115, so the last ends at 0.665,
    // inside the film's lower edge at 0.72. The orange frame starts 0.09 in, past the holes, which
    // end at 0.065.
    const qreal Y = Film.top() + S * 0.04 + I * S * 0.115;
    P.drawRect(QRectF(Film.left() + S * 0.025, Y, S * 0.04, S * 0.06));
    P.drawRect(QRectF(Film.right() - S * 0.065, Y, S * 0.04, S * 0.06));
  }
  P.setBrush(QColor(230, 110, 20));
  P.drawRect(QRectF(Film.left() + S * 0.09, Film.top() + S * 0.05, Film.width() - S * 0.18,
                    Film.height() - S * 0.10));
  // phone, right
  PaintPhone(P, QRectF(S * 0.56, S * 0.12, S * 0.32, S * 0.72), QColor(60, 64, 72),
             QColor(40, 120, 210));
  // arrow from film to phone
  QPainterPath Arrow;
  Arrow.moveTo(S * 0.30, S * 0.80);
  Arrow.quadTo(S * 0.45, S * 0.95, S * 0.62, S * 0.86);
  P.setPen(QPen(QColor(40, 150, 60), S * 0.05, Qt::SolidLine, Qt::RoundCap));
  // PaintPhone leaves the home button's colour in the brush, and drawPath fills even an open curve
  // as if it were closed. Without this line a patch of that colour would appear between the
  // arrow's ends.
  P.setBrush(Qt::NoBrush);
  P.drawPath(Arrow);
  QPainterPath Head;
  // The shaft ends at (0.62, 0.86), inside this triangle, so the joint is hidden. If either is
  // moved, the other has to follow.
  Head.moveTo(S * 0.68, S * 0.82);
  Head.lineTo(S * 0.57, S * 0.78);
  Head.lineTo(S * 0.62, S * 0.92);
  Head.closeSubpath();
  P.setPen(Qt::NoPen);
  P.setBrush(QColor(40, 150, 60));
  P.drawPath(Head);
  return Img;
}

// The pictures with words come in each language of the interface: Chinese, and English (_en).
QString Words(bool English, const char* Chinese, const char* InEnglish) {
  // Only the wording differs between the languages; each caller draws both into the same rectangle
  // with the same font size, so a new text has to fit there or be drawn with word wrap. The bytes
  // are read as UTF-8, so this source has to be saved in that encoding.
  return English ? QString::fromUtf8(InEnglish) : QString::fromUtf8(Chinese);
}

// Paints from back to front: metal, blue band, icon and title, phones, texts, border. Positions
// are fixed for 400 by 260, so a new size means a new layout.
QImage Splash(bool English) {
  QImage Img(400, 260, QImage::Format_ARGB32_Premultiplied);
  QPainter P(&Img);
  P.setRenderHint(QPainter::Antialiasing);
  P.setRenderHint(QPainter::TextAntialiasing);
  // This covers the whole image and so takes the place of a fill; it must stay first. The fixed
  // seed gives the Chinese and English versions the same streaks.
  PaintAluminium(P, QRectF(0, 0, 400, 260), 7u);
  // blue band at the top
  QLinearGradient Band(0, 0, 0, 70);
  Band.setColorAt(0, QColor(60, 120, 200));
  Band.setColorAt(1, QColor(25, 70, 150));
  P.fillRect(QRectF(0, 0, 400, 70), Band);
  P.setPen(QColor(255, 255, 255, 90));
  P.drawLine(QPointF(0, 70.5), QPointF(400, 70.5));
  // The icon is drawn at 100 pixels and halved by the target rectangle, so its line widths shrink
  // along with it.
  P.drawImage(QRectF(18, 10, 50, 50), ProgramIcon(100));
  P.setPen(Qt::white);
  P.setFont(Font(24, true, "DejaVu Sans"));
  P.drawText(QRectF(80, 8, 310, 32), Qt::AlignLeft | Qt::AlignVCenter, "Mevrano");
  P.setFont(Font(15));
  P.drawText(QRectF(80, 38, 310, 24), Qt::AlignLeft | Qt::AlignVCenter,
             Words(English, "苹果iPhone视频转换器", "iPhone Video Converter"));
  // phones of three sizes standing on the aluminium
  PaintPhone(P, QRectF(250, 96, 46, 92), QColor(60, 64, 72), QColor(40, 120, 210));
  PaintPhone(P, QRectF(304, 86, 52, 106), QColor(200, 202, 208), QColor(230, 110, 20));
  PaintPhone(P, QRectF(206, 112, 38, 76), QColor(60, 64, 72), QColor(40, 160, 90));
  P.setPen(QColor(70, 74, 82));
  P.setFont(Font(14, true));
  P.drawText(QRectF(24, 96, 180, 24), Qt::AlignLeft,
             Words(English, "视频 · 音频 · 图片", "Video · Audio · Pictures"));
  P.setFont(Font(12));
  P.drawText(
      QRectF(24, 124, 180, 60), Qt::AlignLeft | Qt::TextWordWrap,
      Words(English, "为 iPhone 转换您的媒体文件", "Converts your media files for the iPhone"));
  P.setPen(QColor(110, 114, 122));
  P.setFont(Font(11, false, "DejaVu Sans"));
  // The version is part of the picture, so a changed number shows only after the pictures have
  // been made again.
  P.drawText(QRectF(24, 200, 200, 18), Qt::AlignLeft, "Version 2.0.1");
  P.drawText(QRectF(24, 226, 352, 18), Qt::AlignLeft,
             Words(English, "正在加载转换方案...", "Loading the profiles..."));
  P.setPen(QColor(150, 154, 162));
  P.setBrush(Qt::NoBrush);
  // The border comes last because it crosses the band and the metal. The half-pixel offset puts it
  // exactly on the outermost pixels.
  P.drawRect(QRectF(0.5, 0.5, 399, 259));
  return Img;
}

// A disabled-state copy: grey, lighter, semi-transparent.
QImage Disabled(const QImage& Src) {
  // The loop sets colour and alpha separately, which needs plain ARGB: in the premultiplied format
  // of the source a colour may not exceed its alpha. The conversion also gives a separate image,
  // so the caller can go on using Src.
  QImage D = Src.convertToFormat(QImage::Format_ARGB32);
  for (int Y = 0; Y < D.height(); ++Y) {
    QRgb* Line = reinterpret_cast<QRgb*>(D.scanLine(Y));
    for (int X = 0; X < D.width(); ++X) {
      const int G = qGray(Line[X]);
      // Maps grey 0 to 120 and 255 to 120 + 127 = 247, so dark parts fade strongly and no value
      // passes 255 or needs clamping. Alpha drops to six tenths: 255 becomes 153, and 0 stays 0,
      // which keeps the background transparent.
      const int L = 120 + G / 2;
      Line[X] = qRgba(L, L, L, qAlpha(Line[X]) * 6 / 10);
    }
  }
  return D;
}

// Toolbar images, 43 pixels, by the main image list's index: 0 stop, 1 add file, 2 add profile,
// 3 log, 4 clip, 5 chain, 6 pause, 7 remove, 8 convert, 9 choose profile, 10 resume.
QImage ToolbarImage(int N) {
  // Coordinates are pixels of this size. The guide pictures reuse images 1, 8 and 9, so a change
  // to those shows there as well.
  const int Sz = 43;
  QImage Img = Blank(Sz, Sz);
  QPainter P(&Img);
  P.setRenderHint(QPainter::Antialiasing);
  // The round base of the coloured buttons. Its light is centred at (17, 14), up and left of the
  // disc's middle at (21.5, 21.5). It leaves its own outline and gradient set on P, so a case must
  // choose pen and brush again before drawing the symbol.
  auto Disc = [&](const QColor& C) {
    QRadialGradient G(QPointF(17, 14), 26);
    G.setColorAt(0, C.lighter(150));
    G.setColorAt(1, C.darker(120));
    P.setPen(QPen(C.darker(160), 1));
    P.setBrush(G);
    P.drawEllipse(QRectF(3.5, 3.5, 36, 36));
  };
  const QPen White(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  switch (N) {
    case 0:  // stop
      Disc(QColor(200, 50, 50));
      P.setPen(Qt::NoPen);
      P.setBrush(Qt::white);
      P.drawRoundedRect(QRectF(14.5, 14.5, 14, 14), 2, 2);
      break;
    case 1: {  // add file: a sheet with a green plus
      P.setPen(QPen(QColor(120, 126, 136), 1.2));
      P.setBrush(QColor(252, 252, 252));
      QPainterPath Sheet;
      Sheet.moveTo(8.5, 4.5);
      Sheet.lineTo(26.5, 4.5);
      Sheet.lineTo(33.5, 11.5);
      Sheet.lineTo(33.5, 38.5);
      Sheet.lineTo(8.5, 38.5);
      Sheet.closeSubpath();
      P.drawPath(Sheet);
      P.drawLine(QPointF(26.5, 4.5), QPointF(26.5, 11.5));
      P.drawLine(QPointF(26.5, 11.5), QPointF(33.5, 11.5));
      P.setPen(QPen(QColor(180, 186, 196), 1.5));
      for (int Y = 16; Y <= 24; Y += 4) P.drawLine(QPointF(13, Y), QPointF(28, Y));
      P.setPen(QPen(QColor(30, 140, 60), 1));
      P.setBrush(QColor(50, 170, 80));
      // The badge is painted after the sheet and its lines, and covers their lower right part. Its
      // middle is (29.5, 31.5), where the two strokes of the plus cross.
      P.drawEllipse(QRectF(20.5, 22.5, 18, 18));
      P.setPen(White);
      P.drawLine(QPointF(29.5, 26.5), QPointF(29.5, 36.5));
      P.drawLine(QPointF(24.5, 31.5), QPointF(34.5, 31.5));
      break;
    }
    case 2:  // add profile: stacked cards with plus
      P.setPen(QPen(QColor(90, 100, 120), 1.2));
      P.setBrush(QColor(220, 228, 240));
      P.drawRoundedRect(QRectF(10.5, 6.5, 24, 18), 3, 3);
      P.setBrush(QColor(240, 244, 250));
      // The second card overlaps the first, so the drawing order decides which one lies in front.
      P.drawRoundedRect(QRectF(6.5, 12.5, 24, 18), 3, 3);
      P.setPen(QPen(QColor(30, 140, 60), 3.2, Qt::SolidLine, Qt::RoundCap));
      P.drawLine(QPointF(30, 28), QPointF(30, 38));
      P.drawLine(QPointF(25, 33), QPointF(35, 33));
      break;
    case 3:  // log: a page with lines
      P.setPen(QPen(QColor(120, 126, 136), 1.2));
      P.setBrush(QColor(250, 248, 236));
      P.drawRoundedRect(QRectF(9.5, 5.5, 24, 32), 2, 2);
      P.setPen(QPen(QColor(150, 150, 150), 1.5));
      for (int Y = 12; Y <= 30; Y += 5) P.drawLine(QPointF(13, Y), QPointF(30, Y));
      break;
    case 4: {  // clip: scissors over a film frame
      P.setPen(Qt::NoPen);
      P.setBrush(QColor(60, 64, 72));
      P.drawRoundedRect(QRectF(4, 8, 35, 22), 2, 2);
      P.setBrush(QColor(240, 240, 240));
      // X takes 7, 13, 19, 25 and 31, five holes above and five below. The blue frame at 14.5 to
      // 23.5 fits between the two rows, which end at 13 and begin again at 25.
      for (int X = 7; X < 37; X += 6) {
        P.drawRect(QRectF(X, 10, 3, 3));
        P.drawRect(QRectF(X, 25, 3, 3));
      }
      P.setBrush(QColor(70, 140, 210));
      P.drawRect(QRectF(7, 14.5, 29, 9));
      P.setPen(QPen(QColor(200, 60, 40), 2.4, Qt::SolidLine, Qt::RoundCap));
      P.setBrush(Qt::NoBrush);
      P.drawEllipse(QRectF(10, 31, 7, 7));
      P.drawEllipse(QRectF(26, 31, 7, 7));
      // The blades start at opposite rings and cross at (21.5, 26.5), so each ends on the other
      // ring's side, as scissors do.
      P.drawLine(QPointF(16, 32), QPointF(29, 19));
      P.drawLine(QPointF(27, 32), QPointF(14, 19));
      break;
    }
    case 5:  // chain: two links
      P.setPen(QPen(QColor(110, 116, 126), 4));
      P.setBrush(Qt::NoBrush);
      P.drawRoundedRect(QRectF(5, 14, 20, 14), 7, 7);
      P.setPen(QPen(QColor(70, 130, 200), 4));
      // The links share the stretch from 18 to 25. The blue one is drawn second and so lies on top
      // at both crossings. A corner radius of 7 is half the height, which makes the ends half
      // circles.
      P.drawRoundedRect(QRectF(18, 14, 20, 14), 7, 7);
      break;
    case 6:  // pause
      Disc(QColor(230, 150, 30));
      P.setPen(Qt::NoPen);
      P.setBrush(Qt::white);
      P.drawRoundedRect(QRectF(14.5, 13.5, 5, 16), 1, 1);
      P.drawRoundedRect(QRectF(23.5, 13.5, 5, 16), 1, 1);
      break;
    case 7:  // remove: a sheet with a red cross
      P.setPen(QPen(QColor(120, 126, 136), 1.2));
      P.setBrush(QColor(252, 252, 252));
      P.drawRect(QRectF(8.5, 4.5, 25, 34));
      P.setPen(QPen(QColor(180, 186, 196), 1.5));
      for (int Y = 11; Y <= 23; Y += 4) P.drawLine(QPointF(13, Y), QPointF(29, Y));
      P.setPen(QPen(QColor(180, 40, 40), 1));
      P.setBrush(QColor(210, 60, 60));
      P.drawEllipse(QRectF(20.5, 22.5, 18, 18));
      P.setPen(White);
      P.drawLine(QPointF(25.5, 27.5), QPointF(33.5, 35.5));
      P.drawLine(QPointF(33.5, 27.5), QPointF(25.5, 35.5));
      break;
    case 8: {  // convert: two turning arrows on green
      Disc(QColor(40, 150, 70));
      P.setPen(White);
      P.setBrush(Qt::NoBrush);
      // The arcs run from 30 to 180 and from 210 to 360 degrees. Each starts inside one of the
      // arrowheads drawn below, so both arrows turn the same way, clockwise.
      P.drawArc(QRectF(12, 12, 19, 19), 30 * 16, 150 * 16);
      P.drawArc(QRectF(12, 12, 19, 19), 210 * 16, 150 * 16);
      P.setPen(Qt::NoPen);
      P.setBrush(Qt::white);
      QPainterPath H1;
      H1.moveTo(29.5, 11);
      H1.lineTo(31.5, 19.5);
      H1.lineTo(23.5, 17);
      H1.closeSubpath();
      P.drawPath(H1);
      QPainterPath H2;
      // The second head is the first turned half a circle around (21.5, 21.5): each coordinate is
      // 43 minus its partner, as 29.5 and 13.5. Change them as a pair.
      H2.moveTo(13.5, 32);
      H2.lineTo(11.5, 23.5);
      H2.lineTo(19.5, 26);
      H2.closeSubpath();
      P.drawPath(H2);
      break;
    }
    case 9:  // choose profile: phone with list
      PaintPhone(P, QRectF(12, 3, 19, 37), QColor(60, 64, 72), QColor(40, 120, 210));
      P.setPen(QPen(Qt::white, 1.5));
      for (int Y = 11; Y <= 25; Y += 5) P.drawLine(QPointF(16, Y), QPointF(27, Y));
      break;
    default: {  // resume: play mark
      Disc(QColor(40, 150, 70));
      QPainterPath Tri;
      // The triangle's centre of gravity is at about 21.7, close to the disc's middle at 21.5,
      // though the middle of its box is at 24. Centring the box instead would make the mark look
      // shifted to the left.
      Tri.moveTo(17, 12.5);
      Tri.lineTo(17, 30.5);
      Tri.lineTo(31, 21.5);
      Tri.closeSubpath();
      P.setPen(Qt::NoPen);
      P.setBrush(Qt::white);
      P.drawPath(Tri);
      break;
    }
  }
  return Img;
}

// 16-pixel images for the small buttons of the control panel and the item rows.
QImage Small(const std::function<void(QPainter&)>& Draw) {
  // Draw gets a painter with smoothing on but Qt's default pen and brush, so it has to set its
  // own. It runs before this function returns, so a lambda may capture locals of the caller by
  // reference.
  QImage Img = Blank(16, 16);
  QPainter P(&Img);
  P.setRenderHint(QPainter::Antialiasing);
  Draw(P);
  return Img;
}

// The player's 16-pixel control list: 0 stop, 1 pause, 2 play, 3 snapshot, 4 muted, 5 sound on.
QImage PlayControlImage(int N) {
  return Small([N](QPainter& P) {
    const QColor Ink(60, 66, 76);
    // Cases 0 to 2 draw with this solid ink as it stands; the others change pen or brush after
    // their first shape.
    P.setPen(Qt::NoPen);
    P.setBrush(Ink);
    // Sets the pen and brush itself and leaves them without outline and with solid ink, so the
    // muted and sound cases must set their strokes after calling it.
    auto Speaker = [&P, &Ink] {
      QPainterPath Cone;
      Cone.moveTo(1.5, 5.5);
      Cone.lineTo(4.5, 5.5);
      Cone.lineTo(8.5, 2);
      Cone.lineTo(8.5, 14);
      Cone.lineTo(4.5, 10.5);
      Cone.lineTo(1.5, 10.5);
      Cone.closeSubpath();
      P.setPen(Qt::NoPen);
      P.setBrush(Ink);
      P.drawPath(Cone);
    };
    switch (N) {
      case 0:
        P.drawRoundedRect(QRectF(3.5, 3.5, 9, 9), 1, 1);
        break;
      case 1:
        P.drawRect(QRectF(3.5, 3, 3, 10));
        P.drawRect(QRectF(9.5, 3, 3, 10));
        break;
      case 2: {
        QPainterPath Tri;
        Tri.moveTo(4, 2.5);
        Tri.lineTo(4, 13.5);
        Tri.lineTo(13, 8);
        Tri.closeSubpath();
        P.drawPath(Tri);
        break;
      }
      case 3:
        P.drawRoundedRect(QRectF(1.5, 4.5, 13, 9), 1.5, 1.5);
        P.drawRect(QRectF(5, 2.5, 5, 2.5));
        P.setBrush(QColor(150, 200, 240));
        // The lens has to follow the camera's body, which would otherwise cover it.
        P.drawEllipse(QPointF(8, 9), 2.6, 2.6);
        break;
      case 4:
        Speaker();
        P.setPen(QPen(QColor(190, 50, 50), 1.6, Qt::SolidLine, Qt::RoundCap));
        P.drawLine(QPointF(10.5, 5.5), QPointF(14.5, 10.5));
        P.drawLine(QPointF(14.5, 5.5), QPointF(10.5, 10.5));
        break;
      default:
        Speaker();
        P.setPen(QPen(Ink, 1.3, Qt::SolidLine, Qt::RoundCap));
        P.setBrush(Qt::NoBrush);
        // Both waves span 60 degrees below to 60 above the horizontal. They reach 11.5 and 14.5 on
        // the right, clear of the cone, which ends at 8.5.
        P.drawArc(QRectF(6.5, 5, 5, 6), -60 * 16, 120 * 16);
        P.drawArc(QRectF(5.5, 2.5, 9, 11), -60 * 16, 120 * 16);
        break;
    }
  });
}

// The large start button over the player's black screen.
QImage PlayStartImage() {
  QImage Img = Blank(64, 64);
  QPainter P(&Img);
  P.setRenderHint(QPainter::Antialiasing);
  P.setPen(QPen(QColor(255, 255, 255, 200), 3));
  // The fill is faint, so the screen behind shows through the disc, while the ring and the mark
  // are nearly opaque and stay readable on black.
  P.setBrush(QColor(255, 255, 255, 60));
  P.drawEllipse(QRectF(4, 4, 56, 56));
  QPainterPath Tri;
  // With corners at 25, 25 and 47 the centre of gravity is at about 32.3, near the ring's middle
  // at 32.
  Tri.moveTo(25, 18);
  Tri.lineTo(25, 46);
  Tri.lineTo(47, 32);
  Tri.closeSubpath();
  P.setPen(Qt::NoPen);
  P.setBrush(QColor(255, 255, 255, 230));
  P.drawPath(Tri);
  return Img;
}

// The hint for an empty list. The white fill replaces undefined pixels and makes the corners
// outside the rounded frame opaque, so main can drop the alpha channel without turning them black.
QImage GuideInfo(bool English) {
  QImage Img(604, 198, QImage::Format_ARGB32_Premultiplied);
  Img.fill(Qt::white);
  QPainter P(&Img);
  P.setRenderHint(QPainter::Antialiasing);
  P.setRenderHint(QPainter::TextAntialiasing);
  P.setPen(QPen(QColor(200, 204, 212), 2, Qt::DashLine));
  P.setBrush(QColor(246, 248, 251));
  P.drawRoundedRect(QRectF(2, 2, 600, 194), 12, 12);
  // Twice the image's 43 pixels: it is enlarged from the finished picture, not drawn anew, so it
  // is softer or coarser than the frame around it.
  P.drawImage(QRectF(28, 50, 86, 86), ToolbarImage(1));
  P.setPen(QColor(70, 74, 82));
  P.setFont(Font(22, true));
  P.drawText(QRectF(136, 34, 450, 40), Qt::AlignLeft | Qt::AlignVCenter,
             Words(English, "添加要转换的媒体文件", "Add the media files to convert"));
  P.setPen(QColor(110, 114, 122));
  P.setFont(Font(14));
  P.drawText(QRectF(136, 82, 450, 90), Qt::AlignLeft | Qt::TextWordWrap,
             Words(English,
                   "点击工具栏的“添加文件”按钮，或从文件管理器把视频、音频、"
                   "图片文件和文件夹拖到这里。",
                   "Click the \"Add files\" button of the toolbar, or drag video, audio and "
                   "picture files and folders here from the file manager."));
  return Img;
}

QImage GuideSteps(bool English) {
  QImage Img(656, 139, QImage::Format_ARGB32_Premultiplied);
  Img.fill(Qt::white);
  QPainter P(&Img);
  P.setRenderHint(QPainter::Antialiasing);
  P.setRenderHint(QPainter::TextAntialiasing);
  const QString Steps[3] = {Words(English, "添加文件", "Add files"),
                            Words(English, "选择转换方案", "Choose a profile"),
                            Words(English, "开始转换", "Convert")};
  // Toolbar image numbers, in the same order as Steps: add file, choose profile, convert. The two
  // arrays are read with one index and have to be kept in step.
  const int Images[3] = {1, 9, 8};
  for (int I = 0; I < 3; ++I) {
    // The panels start at 8, 224 and 440. Each is 196 wide, which leaves a gap of 20 between them,
    // and the last ends at 636 in an image 656 wide.
    const qreal X = 8 + I * 216;
    P.setPen(QPen(QColor(200, 204, 212), 1.5));
    P.setBrush(QColor(246, 248, 251));
    P.drawRoundedRect(QRectF(X, 20, 196, 100), 10, 10);
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(60, 120, 200));
    P.drawEllipse(QRectF(X + 12, 32, 28, 28));
    P.setPen(Qt::white);
    P.setFont(Font(16, true, "DejaVu Sans"));
    P.drawText(QRectF(X + 12, 32, 28, 28), Qt::AlignCenter, QString::number(I + 1));
    P.drawImage(QRectF(X + 18, 66, 43, 43), ToolbarImage(Images[I]));
    P.setPen(QColor(70, 74, 82));
    P.setFont(Font(16, true));
    P.drawText(QRectF(X + 70, 20, 120, 100), Qt::AlignLeft | Qt::AlignVCenter, Steps[I]);
    // The short connecting line lies in the gap after a panel, from 200 to 212 of the 196 to 216.
    // The last panel has no successor and gets none.
    if (I < 2) {
      P.setPen(QPen(QColor(160, 166, 176), 3, Qt::SolidLine, Qt::RoundCap));
      P.drawLine(QPointF(X + 200, 70), QPointF(X + 212, 70));
    }
  }
  return Img;
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before the application object, which reads this variable to choose its platform
  // plugin. "offscreen" lets the tool run without a display, and it replaces any value already
  // set.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Fonts need this object, so it must exist before the first text is drawn. It also takes Qt's
  // own options out of argc and argv, which is why the folder is read only afterwards.
  QGuiApplication App(argc, argv);
  OutDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("data/Resource");
  // Creates missing parent folders too and accepts an existing one. Its result is not used: if the
  // folder cannot be made, the Save calls fail and report it.
  QDir().mkpath(OutDir);
  // Collects the results of all Save calls. The &= operator evaluates its right side even when Ok
  // is already false, so one failed file does not stop the rest; with && they would be skipped.
  bool Ok = true;
  // 42 pixels for the rows, 36 (JPEG) for the floating profile window
  for (const TPictureFile& F : PictureFiles) {
    Ok &= Save(ProfilePicture(F.Kind, 42, false), QString(F.Stem) + ".png");
    // The conversion drops the alpha channel, which is why this variant is drawn with the white
    // ground. 92 is its JPEG quality.
    Ok &= Save(ProfilePicture(F.Kind, 36, true).convertToFormat(QImage::Format_RGB32),
               QString(F.Stem) + ".jpg", 92);
  }
  Ok &= Save(NoProfilePicture(42), "profile_none.png");
  Ok &= Save(AudioThumbnail(62, 41), "thumb_audio.png");
  for (int N = 0; N < 9; ++N) Ok &= Save(CategoryIcon(N), QString("cat%1.png").arg(N));
  // The splash is painted over completely, so dropping alpha loses nothing, and the PNG is written
  // without transparency.
  Ok &= Save(Splash(false).convertToFormat(QImage::Format_RGB32), "splash.png");
  Ok &= Save(Splash(true).convertToFormat(QImage::Format_RGB32), "splash_en.png");
  for (int Sz : {16, 32, 48, 64, 128, 256})
    Ok &= Save(ProgramIcon(Sz), QString("mevrano-%1.png").arg(Sz));
  for (int N = 0; N <= 10; ++N) {
    const QImage Img = ToolbarImage(N);
    Ok &= Save(Img, QString("tb43_%1.png").arg(N));
    // The grey copy is derived from the image just saved, so the two states of a button keep the
    // same shape; eleven images give 22 files.
    Ok &= Save(Disabled(Img), QString("tb43_%1_d.png").arg(N));
  }
  // control panel: 0 choose profile, 1 open folder, 3 log details
  Ok &= Save(Small([](QPainter& P) {
               PaintPhone(P, QRectF(4, 1, 8, 14), QColor(60, 64, 72), QColor(40, 120, 210));
             }),
             "main16_0.png");
  Ok &= Save(Small([](QPainter& P) {
               P.setPen(QPen(QColor(170, 120, 20), 1));
               P.setBrush(QColor(240, 190, 60));
               P.drawRect(QRectF(1.5, 4.5, 13, 9));
               P.setBrush(QColor(250, 215, 110));
               P.drawRect(QRectF(1.5, 2.5, 6, 2));
             }),
             "main16_1.png");
  Ok &= Save(Small([](QPainter& P) {
               P.setPen(QPen(QColor(120, 126, 136), 1));
               P.setBrush(QColor(250, 248, 236));
               P.drawRect(QRectF(3.5, 1.5, 9, 13));
               P.drawLine(QPointF(5.5, 5), QPointF(10.5, 5));
               P.drawLine(QPointF(5.5, 8), QPointF(10.5, 8));
               P.drawLine(QPointF(5.5, 11), QPointF(10.5, 11));
             }),
             "main16_3.png");
  // item rows: up, down, remove, effects (not yet / present)
  const QPen Dark(QColor(80, 86, 96), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  Ok &= Save(Small([&](QPainter& P) {
               P.setPen(Dark);
               P.drawLine(QPointF(3, 10), QPointF(8, 5));
               P.drawLine(QPointF(8, 5), QPointF(13, 10));
             }),
             "up16.png");
  Ok &= Save(Small([&](QPainter& P) {
               P.setPen(Dark);
               P.drawLine(QPointF(3, 6), QPointF(8, 11));
               P.drawLine(QPointF(8, 11), QPointF(13, 6));
             }),
             "down16.png");
  Ok &= Save(Small([](QPainter& P) {
               P.setPen(QPen(QColor(190, 50, 50), 2, Qt::SolidLine, Qt::RoundCap));
               P.drawLine(QPointF(4, 4), QPointF(12, 12));
               P.drawLine(QPointF(12, 4), QPointF(4, 12));
             }),
             "del16.png");
  // One drawing for both states of the effects button, which differ only in the star's colour:
  // grey while there are none, amber when present. The star is drawn after the stick and covers
  // its upper end.
  auto Wand = [](QPainter& P, const QColor& Star) {
    P.setPen(QPen(QColor(80, 86, 96), 2, Qt::SolidLine, Qt::RoundCap));
    P.drawLine(QPointF(3, 13), QPointF(10, 6));
    P.setPen(Qt::NoPen);
    P.setBrush(Star);
    P.drawEllipse(QPointF(11.5, 4.5), 3, 3);
  };
  Ok &= Save(Small([&](QPainter& P) { Wand(P, QColor(170, 175, 185)); }), "effect16_7.png");
  Ok &= Save(Small([&](QPainter& P) { Wand(P, QColor(240, 170, 20)); }), "effect16_6.png");
  for (int N = 0; N <= 5; ++N) Ok &= Save(PlayControlImage(N), QString("ctrl16_%1.png").arg(N));
  Ok &= Save(PlayStartImage(), "main64_0.png");
  Ok &= Save(GuideInfo(false).convertToFormat(QImage::Format_RGB32), "guide_info.png");
  Ok &= Save(GuideInfo(true).convertToFormat(QImage::Format_RGB32), "guide_info_en.png");
  Ok &= Save(GuideSteps(false).convertToFormat(QImage::Format_RGB32), "guide_steps.png");
  Ok &= Save(GuideSteps(true).convertToFormat(QImage::Format_RGB32), "guide_steps_en.png");
  // A single failed write makes the exit code 1, so a calling script can tell that the set is
  // incomplete.
  return Ok ? 0 : 1;
}
