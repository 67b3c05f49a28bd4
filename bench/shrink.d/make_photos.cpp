// Writes COUNT camera-like JPEGs of WIDTH x HEIGHT pixels into FOLDER at quality 92, 72 DPI as
// phones write them: make_photos FOLDER COUNT WIDTH HEIGHT. Each is a landscape of its own:
// fractal (value-noise) shapes at many scales over a sky-to-ground gradient, with sensor-like
// grain, so that it compresses, decodes and scales like a photograph, not like flat colour.
#include <QDir>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// Random values on a grid of cells `cell` pixels wide, read back smoothly between them.
class ValueNoise {
public:
    ValueNoise(int width, int height, int cell, std::mt19937& random)
        : m_cell(cell), m_columns(width / cell + 2), m_rows(height / cell + 2),
          m_values(size_t(m_columns) * m_rows) {
        std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
        for (float& v : m_values)
            v = spread(random);
    }
    float at(int x, int y) const {
        const float fx = float(x) / m_cell, fy = float(y) / m_cell;
        const int cx = int(fx), cy = int(fy);
        float tx = fx - cx, ty = fy - cy;
        tx = tx * tx * (3 - 2 * tx); // smooth steps, no grid lines
        ty = ty * ty * (3 - 2 * ty);
        const float* row = &m_values[size_t(cy) * m_columns + cx];
        const float top = row[0] + (row[1] - row[0]) * tx;
        const float bottom = row[m_columns] + (row[m_columns + 1] - row[m_columns]) * tx;
        return top + (bottom - top) * ty;
    }

private:
    int m_cell, m_columns, m_rows;
    std::vector<float> m_values;
};

int clampByte(float v) {
    return std::clamp(int(v), 0, 255);
}

QImage photo(int width, int height, int seed) {
    std::mt19937 random(seed);
    std::vector<ValueNoise> octaves;
    for (int cell = 768; cell >= 6; cell /= 2)
        octaves.emplace_back(width, height, cell, random);
    ValueNoise tint(width, height, 400, random);
    std::uniform_real_distribution<float> hue(0.6f, 1.4f);
    const float red = hue(random), green = hue(random), blue = hue(random);
    const float horizon = height * std::uniform_real_distribution<float>(0.3f, 0.6f)(random);
    QImage image(width, height, QImage::Format_RGB32);
    std::minstd_rand grain(seed);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        const float sky = y < horizon ? 1.0f - y / horizon : 0.0f;
        for (int x = 0; x < width; ++x) {
            float v = 0, amplitude = 1;
            for (const ValueNoise& octave : octaves) {
                v += octave.at(x, y) * amplitude;
                amplitude *= 0.6f;
            }
            const float light = 110 + 55 * v + 90 * sky;
            const float shift = 30 * tint.at(x, y);
            const float noise = float(int(grain() % 13) - 6);
            line[x] = qRgb(clampByte(light * red + shift + noise), clampByte(light * green + noise),
                           clampByte(light * blue - shift + noise));
        }
    }
    image.setDotsPerMeterX(qRound(72 / 0.0254));
    image.setDotsPerMeterY(qRound(72 / 0.0254));
    return image;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: make_photos FOLDER COUNT WIDTH HEIGHT\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int count = QByteArray(argv[2]).toInt();
    const int width = QByteArray(argv[3]).toInt();
    const int height = QByteArray(argv[4]).toInt();
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        const QString path =
            QStringLiteral("%1/IMG_%2.jpg").arg(folder).arg(i + 1, 4, 10, QLatin1Char('0'));
        if (!photo(width, height, i + 1).save(path, "JPEG", 92)) {
            std::fprintf(stderr, "make_photos: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
