// Draws the program's icon, a hand-drawn SVG file, as a square PNG of the given size:
//
//   tanukei-rendericon ICON.svg SIZE OUT.png
//
// It draws the small part of SVG the icon is drawn in: the elements rect (x, y, width, height,
// rx, ry), circle (cx, cy, r), ellipse (cx, cy, rx, ry) and path (d, with the commands M L H V C Z
// and their relative forms), each with fill and stroke given as #rrggbb or none, stroke-width and
// stroke-linecap. Anything else in the file is refused rather than left out, so that the PNG sizes
// never differ from the SVG unnoticed.
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cstdio>
#include <cstdlib>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

struct Refusal
{
    QString reason;
};

double number(const QXmlStreamAttributes& attributes, const QString& name, double fallback = 0)
{
    if (!attributes.hasAttribute(name))
        return fallback;
    bool ok = false;
    const double value = attributes.value(name).toDouble(&ok);
    if (!ok)
        throw Refusal{u"%1 is not a number"_s.arg(name)};
    return value;
}

// A path's data: the commands M L H V C Z, absolute or relative, a command repeated by its numbers.
QPainterPath pathOf(const QString& data)
{
    static const QRegularExpression token(
        u"[MLHVCZmlhvcz]|[-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?"_s);
    QStringList tokens;
    for (auto match = token.globalMatch(data); match.hasNext();)
        tokens.append(match.next().captured());
    if (QString(data).remove(token).remove(QRegularExpression(u"[\\s,]"_s)).size() > 0)
        throw Refusal{u"path data beyond M L H V C Z: %1"_s.arg(data)};

    QPainterPath path;
    QPointF at, start;
    QChar command;
    qsizetype i = 0;
    const auto next = [&] {
        if (i >= tokens.size() || tokens.at(i).at(0).isLetter())
            throw Refusal{u"path data ends early: %1"_s.arg(data)};
        return tokens.at(i++).toDouble();
    };
    // Two numbers in the order they are written (the order a function's arguments are worked
    // out in is left open).
    const auto nextPoint = [&] {
        const double x = next();
        const double y = next();
        return QPointF(x, y);
    };
    while (i < tokens.size()) {
        if (tokens.at(i).at(0).isLetter())
            command = tokens.at(i++).at(0);
        const bool relative = command.isLower();
        const QPointF origin = relative ? at : QPointF();
        switch (command.toUpper().unicode()) {
        case 'M':
            at = origin + nextPoint();
            path.moveTo(at);
            start = at;
            command = relative ? u'l' : u'L'; // further pairs draw lines
            break;
        case 'L':
            at = origin + nextPoint();
            path.lineTo(at);
            break;
        case 'H':
            at.setX(origin.x() + next());
            path.lineTo(at);
            break;
        case 'V':
            at.setY(origin.y() + next());
            path.lineTo(at);
            break;
        case 'C': {
            const QPointF c1 = origin + nextPoint();
            const QPointF c2 = origin + nextPoint();
            at = origin + nextPoint();
            path.cubicTo(c1, c2, at);
            break;
        }
        case 'Z':
            path.closeSubpath();
            at = start;
            break;
        default:
            throw Refusal{u"path data starts without a command: %1"_s.arg(data)};
        }
    }
    return path;
}

std::optional<QColor> paint(const QXmlStreamAttributes& attributes, const QString& name,
                            const QColor& fallback)
{
    if (!attributes.hasAttribute(name))
        return fallback.isValid() ? std::optional<QColor>(fallback) : std::nullopt;
    const QString value = attributes.value(name).toString();
    if (value == u"none"_s)
        return std::nullopt;
    if (!QRegularExpression(u"^#[0-9a-fA-F]{6}$"_s).match(value).hasMatch())
        throw Refusal{u"%1 is not #rrggbb or none: %2"_s.arg(name, value)};
    return QColor(value);
}

void draw(QPainter& painter, const QStringView element, const QXmlStreamAttributes& attributes)
{
    static const QStringList known = {
        u"x"_s,  u"y"_s, u"width"_s, u"height"_s, u"rx"_s,     u"ry"_s,           u"cx"_s,
        u"cy"_s, u"r"_s, u"d"_s,     u"fill"_s,   u"stroke"_s, u"stroke-width"_s, u"stroke-linecap"_s};
    for (const QXmlStreamAttribute& attribute : attributes) {
        if (!known.contains(attribute.name().toString()))
            throw Refusal{u"attribute %1 of %2"_s.arg(attribute.name(), element)};
    }
    QPainterPath shape;
    if (element == u"rect") {
        const double rx = number(attributes, u"rx"_s, number(attributes, u"ry"_s));
        shape.addRoundedRect(QRectF(number(attributes, u"x"_s), number(attributes, u"y"_s),
                                    number(attributes, u"width"_s), number(attributes, u"height"_s)),
                             rx, number(attributes, u"ry"_s, rx));
    } else if (element == u"circle") {
        const double r = number(attributes, u"r"_s);
        shape.addEllipse(QPointF(number(attributes, u"cx"_s), number(attributes, u"cy"_s)), r, r);
    } else if (element == u"ellipse") {
        shape.addEllipse(QPointF(number(attributes, u"cx"_s), number(attributes, u"cy"_s)),
                         number(attributes, u"rx"_s), number(attributes, u"ry"_s));
    } else if (element == u"path") {
        shape = pathOf(attributes.value(u"d"_s).toString());
    } else {
        throw Refusal{u"element %1"_s.arg(element)};
    }
    if (const auto fill = paint(attributes, u"fill"_s, Qt::black))
        painter.fillPath(shape, *fill);
    if (const auto stroke = paint(attributes, u"stroke"_s, QColor())) {
        const QString cap = attributes.value(u"stroke-linecap"_s).toString();
        QPen pen(*stroke, number(attributes, u"stroke-width"_s, 1));
        pen.setCapStyle(cap == u"round"_s ? Qt::RoundCap : cap == u"square"_s ? Qt::SquareCap : Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.strokePath(shape, pen);
    }
}

QImage render(const QByteArray& svg, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"svg") {
            const QStringList box =
                xml.attributes().value(u"viewBox"_s).toString().split(u' ', Qt::SkipEmptyParts);
            if (box.size() != 4 || box.at(0) != u"0"_s || box.at(1) != u"0"_s || box.at(2) != box.at(3))
                throw Refusal{u"the viewBox must be 0 0 N N"_s};
            painter.scale(size / box.at(2).toDouble(), size / box.at(3).toDouble());
            continue;
        }
        draw(painter, xml.name(), xml.attributes());
        xml.skipCurrentElement();
    }
    if (xml.hasError())
        throw Refusal{xml.errorString()};
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || std::atoi(argv[2]) <= 0) {
        std::fprintf(stderr, "usage: tanukei-rendericon ICON.svg SIZE OUT.png\n");
        return 2;
    }
    QFile svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "tanukei-rendericon: %s\n", qPrintable(svg.errorString()));
        return 1;
    }
    try {
        const QImage image = render(svg.readAll(), std::atoi(argv[2]));
        if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
            std::fprintf(stderr, "tanukei-rendericon: cannot write %s\n", argv[3]);
            return 1;
        }
    } catch (const Refusal& refusal) {
        std::fprintf(stderr, "tanukei-rendericon: %s: %s\n", argv[1], qPrintable(refusal.reason));
        return 1;
    }
    return 0;
}
