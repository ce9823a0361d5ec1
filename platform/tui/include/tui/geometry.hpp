// Cell points and rectangles that views are placed and clipped with.
#pragma once

// Positions and rectangles in cells; a rectangle's b corner is exclusive.
struct TPoint {
    int x = 0;
    int y = 0;
    bool operator==(const TPoint&) const = default;
    TPoint operator+(const TPoint& o) const { return {x + o.x, y + o.y}; }
    TPoint operator-(const TPoint& o) const { return {x - o.x, y - o.y}; }
};

class TRect {
public:
    TRect() = default;
    TRect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
    TRect(TPoint p1, TPoint p2) : a(p1), b(p2) {}

    TRect& move(int dx, int dy)
    {
        a.x += dx; a.y += dy; b.x += dx; b.y += dy;
        return *this;
    }
    TRect& grow(int dx, int dy)
    {
        a.x -= dx; a.y -= dy; b.x += dx; b.y += dy;
        return *this;
    }
    // Keeps the common part; empty when they do not meet.
    TRect& intersect(const TRect& r);
    bool contains(TPoint p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }
    bool isEmpty() const { return a.x >= b.x || a.y >= b.y; }
    bool operator==(const TRect&) const = default;

    TPoint a;
    TPoint b;
};
