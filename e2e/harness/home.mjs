// The page's home view as every suite meets it first: the folder field and its buttons.
import { By, Key, until } from 'selenium-webdriver';

export const FOLDER_INPUT = By.css('input[placeholder="Type here the folder path"]');
export const byButton = (text) => By.xpath(`//button[normalize-space(.)="${text}"]`);

export async function waitHome(driver, timeoutMs = 60000) {
  return driver.wait(until.elementLocated(FOLDER_INPUT), timeoutMs, 'the home view did not show its folder field');
}

// Replaces a text field's content by typing, as a user would, and checks it took.
export async function typeInto(element, text) {
  await element.click();
  await element.sendKeys(Key.chord(Key.CONTROL, 'a'), Key.BACK_SPACE);
  if (text !== '') await element.sendKeys(text);
  const value = await element.getAttribute('value');
  if (value !== text) throw new Error(`the field holds ${JSON.stringify(value)} after typing ${JSON.stringify(text)}`);
}
