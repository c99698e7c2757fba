import { useEffect, useLayoutEffect, useRef, useState } from 'react';

// A row's menu of actions, opened by its button or a right-click on its key, at `menu.x`,
// `menu.y` in the window: `menu.items` are { op, text, disabled }. The first item takes the
// keyboard; the arrows go between the items, Escape and Tab close it, and so does a press
// anywhere else. `onClose(refocus)`: whether the keyboard should go back to the table.
export default function KeyMenu({ menu, onChoose, onClose }) {
  const listRef = useRef(null);
  // Where it shows: moved in from the window's edges once its size is known.
  const [place, setPlace] = useState({ left: menu.x, top: menu.y });

  useLayoutEffect(() => {
    const list = listRef.current;
    if (!list) return;
    const { width, height } = list.getBoundingClientRect();
    const left = Math.max(0, Math.min(menu.x, window.innerWidth - width));
    const top = Math.max(0, menu.y + height > window.innerHeight ? menu.y - height : menu.y);
    setPlace((current) => (current.left === left && current.top === top ? current : { left, top }));
    list.querySelector('[role="menuitem"]')?.focus({ preventScroll: true });
  }, [menu]);

  useEffect(() => {
    const onPointerDown = (event) => {
      if (listRef.current && event.target instanceof Node && listRef.current.contains(event.target)) return;
      onClose(false);
    };
    document.addEventListener('pointerdown', onPointerDown, true);
    window.addEventListener('blur', onPointerDown);
    return () => {
      document.removeEventListener('pointerdown', onPointerDown, true);
      window.removeEventListener('blur', onPointerDown);
    };
  }, [onClose]);

  const onKeyDown = (event) => {
    const items = Array.from(listRef.current.querySelectorAll('[role="menuitem"]'));
    const at = items.indexOf(document.activeElement);
    let next = -1;
    switch (event.key) {
      case 'ArrowDown':
        next = (at + 1) % items.length;
        break;
      case 'ArrowUp':
        next = (at - 1 + items.length) % items.length;
        break;
      case 'Home':
        next = 0;
        break;
      case 'End':
        next = items.length - 1;
        break;
      case 'Escape':
        event.preventDefault();
        event.stopPropagation();
        onClose(true);
        return;
      case 'Tab':
        event.preventDefault();
        onClose(true);
        return;
      default:
        return;
    }
    event.preventDefault();
    items[next]?.focus();
  };

  const choose = (item) => {
    if (!item.disabled) onChoose(item.op);
  };

  return (
    <ul
      ref={listRef}
      role="menu"
      aria-label={menu.label}
      className="menu menu-sm bg-base-200 rounded-box shadow-lg key-menu"
      style={{ left: place.left, top: place.top }}
      onKeyDown={onKeyDown}
      onContextMenu={(event) => event.preventDefault()}
    >
      {menu.items.map((item) => (
        <li key={item.op} role="none" className={item.disabled ? 'disabled' : undefined}>
          <button
            type="button"
            role="menuitem"
            tabIndex={-1}
            aria-disabled={item.disabled ? 'true' : undefined}
            title={item.disabled ? item.why : undefined}
            onClick={() => choose(item)}
          >
            {item.text}
          </button>
        </li>
      ))}
    </ul>
  );
}
